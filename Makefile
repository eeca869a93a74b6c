# Front door: `make` builds, `make run` starts QUARLO, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DEPS_STAMP := $(BUILD)/.deps-ok

.PHONY: all run test deps clean install soak fuzz fuzz-build bench

all: $(BUILD)/quarlo

# Debian packages the build and the tests need (xterm, Xvfb, xdotool and
# xclip for the end-to-end test in a real xterm). Installed when run as root,
# otherwise the one apt-get command is printed.
PACKAGES := g++ cmake make libncurses-dev libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev \
  xterm xvfb xdotool xclip

$(DEPS_STAMP):
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Run: sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
	@mkdir -p $(BUILD) && touch $@

deps: $(DEPS_STAMP)

$(BUILD)/CMakeCache.txt: $(DEPS_STAMP) CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(BUILD)/quarlo: $(BUILD)/CMakeCache.txt FORCE
	cmake --build $(BUILD) -j $(JOBS)

run: $(BUILD)/quarlo
	$(BUILD)/quarlo $(ARGS)

ASAN_BUILD ?= build-asan

# Every test of the normal build, then the in-process tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: $(BUILD)/quarlo
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUARLO_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -L unit
	$(MAKE) --no-print-directory fuzz-build
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# libFuzzer targets, built with clang in their own tree. `make fuzz` runs
# each for FUZZ_SECONDS, growing a corpus under build-fuzz/corpus (the seed
# corpus in tests/fuzz/corpus is only read). The paths are absolute: the
# targets work in a temporary directory of their own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
fuzz-build: $(DEPS_STAMP)
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARLO_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	@for f in $(FUZZ_BUILD)/*_fuzz; do \
	  name=$$(basename $$f _fuzz); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(abspath $(FUZZ_BUILD))/corpus/$$name $(CURDIR)/tests/fuzz/corpus/$$name || exit 1; \
	done

# A long key storm (QUARLO_STORM_KEYS keys, QUARLO_STORM_SEED seed).
SOAK_KEYS ?= 5000000
soak: $(BUILD)/quarlo
	QUARLO_STORM_KEYS=$(SOAK_KEYS) $(BUILD)/unit_tests --gtest_filter='KeyStorm*'

# QUARLO beside GNU nano in tmux, and the heavy commands' CPU time, from a
# release build of its own (-O2, as distributions build; GCC 12 at -O3 gives
# a false -Wrestrict that -Werror stops on).
RELEASE_BUILD ?= build-release
BENCH_RUNS ?= 5
bench: $(DEPS_STAMP)
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target quarlo output_recorder \
	  $$(cmake --build $(RELEASE_BUILD) --target help | grep -qw heavy_commands_bench && echo heavy_commands_bench)
	BENCH_RUNS=$(BENCH_RUNS) bash bench/side_by_side.sh $(RELEASE_BUILD)/quarlo \
	  $(RELEASE_BUILD)/bench/output_recorder $(RELEASE_BUILD)/bench/heavy_commands_bench

install: $(BUILD)/quarlo
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD)

FORCE:
