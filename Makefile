# Front door: `make` builds, `make run` starts QUARLO, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
DEPS_STAMP := $(BUILD)/.deps-ok

.PHONY: all run test deps clean install soak

all: $(BUILD)/quarlo

# Debian packages the build and the tests need. Installed when run as root,
# otherwise the one apt-get command is printed.
PACKAGES := g++ cmake make libncurses-dev libgtest-dev libbenchmark-dev tmux clang libclang-rt-14-dev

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
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A long key storm (QUARLO_STORM_KEYS keys, QUARLO_STORM_SEED seed).
SOAK_KEYS ?= 5000000
soak: $(BUILD)/quarlo
	QUARLO_STORM_KEYS=$(SOAK_KEYS) $(BUILD)/unit_tests --gtest_filter='KeyStorm*'

install: $(BUILD)/quarlo
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

FORCE:
