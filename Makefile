# Front door: `make` builds, `make run` starts QUARLO, `make test` runs every
# test, `make deb` builds the Debian package.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# No "Entering directory" lines from the makes below this one (CMake's too).
MAKEFLAGS += --no-print-directory

.PHONY: all run test test-build deps clean install soak fuzz fuzz-build bench deb deb-check

all: $(BUILD)/quarlo

# Debian packages each kind of work needs: building and running (GLib reads
# UTF-8 letters; PDF printing needs pango and cairo, the DejaVu fonts and lp
# from cups-client; spelling needs Hunspell and, as the default, its en_US
# dictionary; mail merge reads SQLite and PostgreSQL through libsqlite3 and
# libpq); the package; the tests, fuzz targets, benchmarks and the
# package check (clang and its runtime are the distribution's default
# version; poppler-utils checks the PDFs; the en_GB dictionary is for trying
# another language by hand; the PostgreSQL server runs the address test
# against a real database; xterm, Konsole, Xvfb, xdotool and xclip run the
# end-to-end tests in a real xterm and a real Konsole; ncurses-term has the
# terminfo entries of the other common terminals, whose key strings the key
# table is tested on; desktop-file-validate checks the desktop entry).
RUN_PACKAGES := g++ cmake make libncurses-dev pkg-config libglib2.0-dev libpango1.0-dev libcairo2-dev \
  fonts-dejavu-core cups-client libhunspell-dev hunspell-en-us libsqlite3-dev libpq-dev
DEB_PACKAGES := $(RUN_PACKAGES) dpkg-dev file
TEST_PACKAGES := $(DEB_PACKAGES) libgtest-dev libbenchmark-dev clang libclang-rt-dev \
  tmux procps strace lintian poppler-utils hunspell-en-gb postgresql xterm konsole xvfb xdotool xclip \
  ncurses-term desktop-file-utils

# $(call install-packages,LIST): installs what LIST lacks when run as root,
# otherwise prints the one apt-get command; then touches the target stamp.
define install-packages
@missing=""; for p in $(1); do \
  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q ' installed$$' || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
  if [ "$$(id -u)" = 0 ]; then \
    echo "Installing$$missing"; \
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing >/dev/null; \
  else \
    echo "Missing packages. Run: sudo apt-get install$$missing"; exit 1; \
  fi; \
fi
@mkdir -p $(@D) && touch $@
endef

$(BUILD)/.deps-run: Makefile
	$(call install-packages,$(RUN_PACKAGES))
$(BUILD)/.deps-deb: Makefile
	$(call install-packages,$(DEB_PACKAGES))
$(BUILD)/.deps-test: Makefile
	$(call install-packages,$(TEST_PACKAGES))

deps: $(BUILD)/.deps-test

$(BUILD)/CMakeCache.txt: $(BUILD)/.deps-run CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(BUILD)/quarlo: $(BUILD)/CMakeCache.txt FORCE
	cmake --build $(BUILD) -j $(JOBS)

run: $(BUILD)/quarlo
	$(BUILD)/quarlo $(ARGS)

ASAN_BUILD ?= build-asan

# The normal build with its tests: configured again, so that it finds
# GoogleTest when `make run` came first.
test-build: $(BUILD)/.deps-test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

# Every test of the normal build, then the in-process tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
test: test-build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUARLO_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target unit_tests
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -L unit
	@$(MAKE) fuzz-build
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# libFuzzer targets, built with clang in their own tree. `make fuzz` runs
# each for FUZZ_SECONDS, growing a corpus under build-fuzz/corpus (the seed
# corpus in tests/fuzz/corpus is only read). The paths are absolute: the
# targets work in a temporary directory of their own.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 300
fuzz-build: $(BUILD)/.deps-test
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARLO_FUZZ=ON >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	@for f in $(FUZZ_BUILD)/*_fuzz; do \
	  name=$$(basename $$f _fuzz); mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  echo "== $$name"; \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/unit/lsan.supp \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(abspath $(FUZZ_BUILD))/corpus/$$name $(CURDIR)/tests/fuzz/corpus/$$name || exit 1; \
	done

# A long key storm (QUARLO_STORM_KEYS keys, QUARLO_STORM_SEED seed).
SOAK_KEYS ?= 5000000
soak: test-build
	QUARLO_STORM_KEYS=$(SOAK_KEYS) $(BUILD)/unit_tests --gtest_filter='KeyStorm*'

# QUARLO beside GNU nano in tmux, the heavy commands' CPU time, and a mail
# merge of 10,000 addresses into one PDF beside a plain run of as many
# pages, from a release build of its own (-O2, as distributions build; GCC 12 at -O3 gives
# a false -Wrestrict that -Werror stops on). The editor's own parts are built
# for size in every build but Debug, as CMakeLists.txt says.
RELEASE_BUILD ?= build-release
BENCH_RUNS ?= 5
bench: $(BUILD)/.deps-test
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" >/dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS) --target quarlo output_recorder \
	  $$(cmake --build $(RELEASE_BUILD) --target help | grep -qw heavy_commands_bench && echo heavy_commands_bench)
	BENCH_RUNS=$(BENCH_RUNS) bash bench/side_by_side.sh $(RELEASE_BUILD)/quarlo \
	  $(RELEASE_BUILD)/bench/output_recorder $(RELEASE_BUILD)/bench/heavy_commands_bench
	bash bench/mail_merge_bench.sh $(RELEASE_BUILD)/quarlo
	bash bench/journal_cost.sh $(RELEASE_BUILD)/quarlo

install: $(BUILD)/quarlo
	cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package quarlo_<version>_<arch>.deb in $(DEB_BUILD), from a
# build of its own for /usr with the distribution's flags (-O2, hardening)
# and without the tests.
DEB_BUILD ?= build-deb
deb: $(BUILD)/.deps-deb
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B $(DEB_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_CXX_FLAGS_RELEASE=-DNDEBUG \
	  "-DCMAKE_CXX_FLAGS=$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  "-DCMAKE_EXE_LINKER_FLAGS=$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	cmake --build $(DEB_BUILD) -j $(JOBS)
	cd $(DEB_BUILD) && cpack -G DEB >cpack.log || { cat cpack.log; exit 1; }
	@ls $(DEB_BUILD)/quarlo_*.deb

# The package's name, fields, files, stripped programs and lintian's verdict.
deb-check: deb $(BUILD)/.deps-test
	bash packaging/check_deb.sh $(DEB_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(RELEASE_BUILD) $(DEB_BUILD)

FORCE:
