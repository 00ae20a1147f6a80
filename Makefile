# The two commands of the README, and the benchmark.
#   make run    installs what building needs (as root), builds the program without the tests,
#               makes the sample data set in build/sample/ and starts the program
#   make test   installs what is missing (as root), builds, runs every test, and again under
#               sanitizers, then the fuzz targets, then checks the formatting (make format
#               formats the files that drift)
#   make bench  measures repairs of a large and a family-sized data set, the start and a crowded
#               folder, each beside its floor (not a test)
#   make mutate plants small faults one at a time in a copy of the tree and reports each caught
#               or missed by the tests (not part of `make test`)
#   make package  builds the Debian package vornel10_*.deb in $(BUILD)/
#   make test-terminals  presses keys in real terminal emulators on a private X display
#   make windows         cross-compiles the Windows program $(BUILD_WIN)/vornel10.exe
#   make test-windows    runs the Windows build's tests, and the Linux tests that drive the
#                        Windows program, under wine
#   make package-windows builds the ZIP of the Windows program, the README and the licence

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)

# Debian packages. Building and running the program needs only RUN_PACKAGES; the tests need
# TEST_PACKAGES too. The fuzzer runtime of clang is named after clang's major version
# (libclang-rt-N-dev), so it is worked out from the installed clang, after clang itself.
RUN_PACKAGES  := cmake make g++ libncurses-dev
# The tree is formatted with this major version of clang-format (tools/format.sh checks it).
FORMAT_VERSION := 14
TEST_PACKAGES := $(RUN_PACKAGES) pkg-config libgtest-dev tmux util-linux procps clang \
                 man-db groff-base dpkg-dev lintian locales strace clang-format-$(FORMAT_VERSION) \
                 ninja-build

# The generated makefiles run make inside make: without this every step prints the folders it
# enters and leaves. cmake's "Built target" lines go too, so an up-to-date build says nothing.
MAKEFLAGS     += --no-print-directory
CMAKE_QUIET   := -DCMAKE_TARGET_MESSAGES=OFF
# The developers' builds (the tests, the sanitizers, the fuzzers, the Windows tests) make every
# compiler warning an error; `make run` and a plain cmake build leave warnings as warnings.
STRICT        := -DVORNEL_WERROR=ON

.PHONY: run test deps deps-run deps-test build build-run build-sanitize bench package clean \
        skipped mutate

run: deps-run build-run
	@$(BUILD)/bin/vornel-sample $(BUILD)/sample
	@echo "Sample data set: $(abspath $(BUILD)/sample)"
	@echo "At the program's path prompt type:  $(BUILD)/sample"
	@if [ -t 0 ]; then printf 'Press Enter to start vornel10... '; read -r answer; fi
	@$(BUILD)/vornel10

# Installs the packages that are missing, as root; anyone else is told which ones and stops.
# $(1) is the list, $(2) any further options for apt-get install. A package counts as there only when dpkg has it fully installed. Where
# there is no dpkg (not Debian), nothing is checked and the build says what it lacks.
define install_missing
	@command -v dpkg-query >/dev/null 2>&1 || exit 0; \
	missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q ' installed$$' || \
	    missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing Debian packages:$$missing"; \
	    log=$$(mktemp); apt-get update -qq >$$log 2>&1; \
	    if ! DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $(2) $$missing >>$$log 2>&1; then \
	      cat $$log; rm -f $$log; exit 1; fi; \
	    rm -f $$log; \
	  else \
	    echo "Please install these Debian packages first (as root: apt-get install$$missing)"; \
	    exit 1; \
	  fi; \
	fi
endef

deps-run:
	$(call install_missing,$(RUN_PACKAGES))

deps-test:
	$(call install_missing,$(TEST_PACKAGES))
	$(call install_missing,$(clang_runtime))

deps: deps-test

# The Debian package of clang's fuzzer runtime, for the clang on the path.
clang_runtime = libclang-rt-$$(clang --version 2>/dev/null | \
  sed -n 's/.*clang version \([0-9][0-9]*\)\..*/\1/p' | head -n 1)-dev

# The tree `make run` builds in: configured without the tests when it is new, and left as it
# is when `make test` configured it already; only the program and the sample maker are built.
# A tree configured here for the first time is made for Ninja where it is installed (make test
# installs it): Ninja compiles a target's files while the libraries it links are still being
# built, where the generated makefiles build one target after another, so the builds of make
# test keep every core busy. A tree already configured keeps its generator, which cmake would
# not change. $(1) is the tree.
generator = $(if $(wildcard $(1)/CMakeCache.txt),,$(if $(shell command -v ninja 2>/dev/null),-G Ninja))

build-run:
	@[ -f $(BUILD)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DVORNEL_TESTS=OFF $(CMAKE_QUIET) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target vornel10 vornel-sample

build:
	@cmake -S . -B $(BUILD) $(call generator,$(BUILD)) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVORNEL_TESTS=ON $(STRICT) $(CMAKE_QUIET) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-sanitize:
	@cmake -S . -B $(BUILD_SAN) $(call generator,$(BUILD_SAN)) -DCMAKE_BUILD_TYPE=Debug \
	  -DVORNEL_SANITIZE=ON -DVORNEL_TESTS=ON $(STRICT) $(CMAKE_QUIET) >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)

# Phases that would leave the machine's cores idle overlap: the two trees are built side by side,
# then the tests of both trees run side by side (much of their time is spent waiting on
# terminals and child processes; the sanitizer tree's report follows the other's) while the fuzz
# targets are built and run.
test: deps-test
	@$(MAKE) build & plain=$$!; $(MAKE) build-sanitize; sanitize=$$?; \
	  wait $$plain && [ $$sanitize = 0 ]
	@fuzz_log=$$(mktemp); san_log=$$(mktemp); \
	  $(FUZZ_ENV) bash tools/fuzz.sh >$$fuzz_log 2>&1 & fuzz=$$!; \
	  (cd $(BUILD_SAN) && ctest --output-on-failure --timeout 300 -j $(JOBS) \
	    -LE "no-sanitize|windows" -O ctest.log >$$san_log 2>&1) & san=$$!; \
	  (cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(JOBS) -LE windows \
	    -O ctest.log); plain=$$?; \
	  wait $$san; sanitize=$$?; echo "Under the sanitizers:"; cat $$san_log; \
	  wait $$fuzz; fuzzed=$$?; cat $$fuzz_log; rm -f $$fuzz_log $$san_log; \
	  [ $$plain = 0 ] && [ $$sanitize = 0 ] && [ $$fuzzed = 0 ]
	@$(MAKE) skipped
	@$(MAKE) format-check

# The formatting of every C++ file against .clang-format, with the pinned clang-format: `make
# format-check` lists the files that drift and fails, `make format` formats them in place.
.PHONY: format format-check
format-check:
	@FORMAT_VERSION=$(FORMAT_VERSION) FORMAT_JOBS=$(JOBS) bash tools/format.sh
format:
	@FORMAT_VERSION=$(FORMAT_VERSION) FORMAT_JOBS=$(JOBS) bash tools/format.sh --fix

# How many tests the last `make test` skipped in each build, and which.
SKIPPED_LOGS := $(BUILD)/ctest.log $(BUILD_SAN)/ctest.log
skipped:
	@for log in $(SKIPPED_LOGS); do \
	  if [ ! -f $$log ]; then continue; fi; \
	  count=$$(grep -c '\*\*\*Skipped' $$log); \
	  echo "Skipped in $$log: $$count"; \
	  grep '\*\*\*Skipped' $$log | sed -E 's/^.*Test +#[0-9]+: ([^ ]+).*$$/  \1/'; \
	done

# The mutation check (not part of `make test`): each fault of tools/mutate/faults/ planted in
# turn in a copy of the tree, which is built and tested; every fault must be caught.
mutate:
	@MUTATE_JOBS=$(JOBS) bash tools/mutate/mutate.sh

# Fuzzing (tools/fuzz.sh): the fuzz targets of tests/fuzz, built with clang in a tree of their
# own, each run for FUZZ_SECONDS on a copy of its corpus (the tree stays clean). An input that
# breaks a property is kept in $(BUILD_FUZZ)/findings/. `make fuzz-long` runs them for
# FUZZ_LONG_SECONDS each.
BUILD_FUZZ        ?= build-fuzz
FUZZ_SECONDS      ?= 5
FUZZ_LONG_SECONDS ?= 600

.PHONY: fuzz fuzz-long

FUZZ_ENV          = FUZZ_BUILD=$(BUILD_FUZZ) FUZZ_SECONDS=$(FUZZ_SECONDS) FUZZ_JOBS=$(JOBS) \
                    FUZZ_CMAKE="$(STRICT)" FUZZ_RUNTIME="$(clang_runtime)"

fuzz:
	@$(FUZZ_ENV) bash tools/fuzz.sh

fuzz-long:
	@$(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_LONG_SECONDS)

# Neither needs the tests: a new tree is configured without them, as for `make run`.
bench: build-run
	@cmake --build $(BUILD) -j $(JOBS) --target vornel-bench
	@$(BUILD)/bin/vornel-bench

# Keys pressed with real X key events in xterm, rxvt-unicode, st and a VTE terminal, each
# decoded by `vornel10 --keys` (tests/emulators/emulator_keys.py). Installs what it needs.
EMULATOR_PACKAGES := xvfb xdotool xterm rxvt-unicode stterm lxterminal fonts-dejavu-core python3

.PHONY: test-terminals
test-terminals: build
	$(call install_missing,$(EMULATOR_PACKAGES),--no-install-recommends)
	@python3 tests/emulators/emulator_keys.py $(BUILD)/vornel10

package: build-run
	@cd $(BUILD) && cpack -G DEB

# Windows: cross-compiled with mingw-w64 (one exe that needs no DLL beyond the system's) and
# tested under wine, in a wine prefix of its own inside the test tree (not in the home folder).
BUILD_WIN         ?= build-windows
BUILD_WIN_TESTS   ?= build-windows-tests
WINDOWS_PACKAGES  := cmake make g++-mingw-w64-x86-64-posix
WINE_PACKAGES     := $(WINDOWS_PACKAGES) wine wine64 googletest tmux
WINE              := /usr/lib/wine/wine64
WINE_PREFIX       := $(abspath $(BUILD_WIN_TESTS))/wine
# No debug chatter, no offers to install wine's .NET and HTML engines.
WINE_ENV          := WINEPREFIX=$(WINE_PREFIX) WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WINDOWS_TOOLCHAIN := -DCMAKE_TOOLCHAIN_FILE=$(abspath cmake/mingw-w64.cmake)
# Under a heavy load wine now and then fails to start a program at all (a failure status at
# once and no output). The Windows build's tests start through tests/win32/wine_start.sh (and
# run_in_console.sh), which try only such a start again, at most twice, and note each try with
# its reason here. Of the Linux tests that drive the Windows program, only those listed with
# their reason in tests/e2e/windows_retries.txt get a second try (tools/retry_listed.sh), noted
# here too. The end of make test-windows counts them; no other test is tried again.
WINE_RETRY_LOG    := $(abspath $(BUILD_WIN_TESTS))/wine-retries.log

.PHONY: windows test-windows package-windows wine-prefix

windows:
	$(call install_missing,$(WINDOWS_PACKAGES),--no-install-recommends)
	@[ -f $(BUILD_WIN)/CMakeCache.txt ] || \
	  cmake -S . -B $(BUILD_WIN) $(call generator,$(BUILD_WIN)) $(WINDOWS_TOOLCHAIN) \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEL_TESTS=OFF $(CMAKE_QUIET) >/dev/null
	@cmake --build $(BUILD_WIN) -j $(JOBS) --target vornel10

# The prefix is made once (about 4 s); a server that outlives each program by a minute spares
# every test the start of wine's helpers.
wine-prefix:
	@mkdir -p $(BUILD_WIN_TESTS)
	@[ -f $(WINE_PREFIX)/system.reg ] || $(WINE_ENV) $(WINE) wineboot --init >/dev/null 2>&1
	@$(WINE_ENV) wineserver -p60 2>/dev/null || true  # one already running is kept
	@$(MAKE) wine-prefix-nobody
	@$(WINE_ENV) $(WINE) cmd /c exit >/dev/null 2>&1

# A prefix of nobody's own, for the test of a data set that nobody may read but not write (wine
# runs only in a prefix of the user's own, and root ignores a file's permissions). Made as root
# where setpriv is there and nobody can reach the tree; elsewhere that test skips. Wine writes
# the prefix's registry when its server ends, so the making waits for that.
WINE_NOBODY_HOME  := $(abspath $(BUILD_WIN_TESTS))/wine-nobody
.PHONY: wine-prefix-nobody
wine-prefix-nobody:
	@if [ "$$(id -u)" = 0 ] && [ -x /usr/bin/setpriv ] && \
	    [ ! -f $(WINE_NOBODY_HOME)/prefix/system.reg ]; then \
	  mkdir -p $(WINE_NOBODY_HOME) && chown nobody:nogroup $(WINE_NOBODY_HOME) && \
	  /usr/bin/setpriv --reuid=nobody --regid=nogroup --clear-groups env \
	    HOME=$(WINE_NOBODY_HOME) WINEPREFIX=$(WINE_NOBODY_HOME)/prefix WINEDEBUG=-all \
	    WINEDLLOVERRIDES="mscoree,mshtml=" sh -c '$(WINE) wineboot --init && wineserver -w' \
	    >/dev/null 2>&1 || true; \
	fi

test-windows: deps-test build package-windows
	$(call install_missing,$(WINE_PACKAGES),--no-install-recommends)
	@cmake -S . -B $(BUILD_WIN_TESTS) $(call generator,$(BUILD_WIN_TESTS)) $(WINDOWS_TOOLCHAIN) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEL_TESTS=ON $(STRICT) $(CMAKE_QUIET) >/dev/null
	@cmake --build $(BUILD_WIN_TESTS) -j $(JOBS)
	@$(MAKE) wine-prefix
	@rm -f $(WINE_RETRY_LOG)
	@cd $(BUILD_WIN_TESTS) && $(WINE_ENV) WINE_RETRY_LOG=$(WINE_RETRY_LOG) \
	  ctest --output-on-failure --timeout 300 -j $(JOBS) -O ctest.log || \
	  { $(MAKE) -C $(CURDIR) wine-retries; exit 1; }
	@cd $(BUILD) && $(WINE_ENV) VORNEL10_WINDOWS=$(abspath $(BUILD_WIN))/vornel10.exe \
	  VORNEL10_WINDOWS_SHARER=$(abspath $(BUILD_WIN_TESTS))/shared_console.exe \
	  VORNEL10_WINE_NOBODY_HOME=$(WINE_NOBODY_HOME) \
	  ctest --output-on-failure --timeout 300 -j $(JOBS) -L windows -O ctest-windows.log || \
	  bash $(CURDIR)/tools/retry_listed.sh $(CURDIR)/tests/e2e/windows_retries.txt \
	    $(WINE_RETRY_LOG) --output-on-failure --timeout 300 || \
	  { $(MAKE) -C $(CURDIR) wine-retries; exit 1; }
	@$(WINE_ENV) wineserver -k 2>/dev/null || true
	@$(MAKE) skipped SKIPPED_LOGS="$(BUILD_WIN_TESTS)/ctest.log $(BUILD)/ctest-windows.log"
	@$(MAKE) wine-retries

# How many tries again the last make test-windows made, and of what, each with why.
.PHONY: wine-retries
wine-retries:
	@count=$$(cat $(WINE_RETRY_LOG) 2>/dev/null | wc -l); \
	echo "Tried again under wine: $$count"; \
	[ "$$count" = 0 ] || sed 's/^/  /' $(WINE_RETRY_LOG)

package-windows: windows
	@cd $(BUILD_WIN) && cpack -G ZIP

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ) $(BUILD_WIN) $(BUILD_WIN_TESTS)
