# The two commands of the README, and the benchmark.
#   make run    builds, makes the sample data set in build/sample/ and starts the program
#   make test   installs what is missing, builds, runs every test, then again under sanitizers
#   make bench  measures a repair of a large data set (not a test)
#   make mutate plants small faults one at a time in a copy of the tree and reports each caught
#               or missed by the tests (not part of `make test`)
#   make package  builds the Debian package vornel10_*.deb in $(BUILD)/

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES   := cmake make g++ clang libclang-rt-14-dev libncurses-dev libgtest-dev tmux pkg-config util-linux procps

.PHONY: run test deps build build-sanitize bench package clean skipped mutate

run: build
	@$(BUILD)/bin/vornel-sample $(BUILD)/sample
	@echo
	@echo "Sample data set: $(abspath $(BUILD)/sample)"
	@echo "At the program's path prompt type:  $(BUILD)/sample"
	@echo
	@if [ -t 0 ]; then printf 'Press Enter to start vornel10... '; read -r answer; fi
	@$(BUILD)/vornel10

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg -s $$p >/dev/null 2>&1 || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    (apt-get update -qq || true) && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Please install these Debian packages first:$$missing"; exit 1; \
	  fi; \
	fi

build:
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-sanitize:
	@cmake -S . -B $(BUILD_SAN) -DCMAKE_BUILD_TYPE=Debug -DVORNEL_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD_SAN) -j $(JOBS)

test: deps build build-sanitize
	@cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(JOBS) -O ctest.log
	@cd $(BUILD_SAN) && ctest --output-on-failure --timeout 300 -j $(JOBS) -LE no-sanitize -O ctest.log
	@$(MAKE) --no-print-directory fuzz
	@$(MAKE) --no-print-directory skipped

# How many tests the last `make test` skipped in each build, and which.
skipped:
	@for dir in $(BUILD) $(BUILD_SAN); do \
	  if [ ! -f $$dir/ctest.log ]; then continue; fi; \
	  count=$$(grep -c '\*\*\*Skipped' $$dir/ctest.log); \
	  echo "Skipped in $$dir: $$count"; \
	  grep '\*\*\*Skipped' $$dir/ctest.log | sed -E 's/^.*Test +#[0-9]+: ([^ ]+).*$$/  \1/'; \
	done

# The mutation check (not part of `make test`): each fault of tools/mutate/faults/ planted in
# turn in a copy of the tree, which is built and tested; every fault must be caught.
mutate:
	@MUTATE_JOBS=$(JOBS) bash tools/mutate/mutate.sh

# Fuzzing: the fuzz targets of tests/fuzz, built with clang in a tree of their own, each run for
# FUZZ_SECONDS on a copy of its corpus (the tree stays clean). An input that breaks a property
# is kept in $(BUILD_FUZZ)/findings/. `make fuzz-long` runs them for FUZZ_LONG_SECONDS each.
BUILD_FUZZ        ?= build-fuzz
FUZZ_TARGETS      := names keys repair
FUZZ_SECONDS      ?= 5
FUZZ_LONG_SECONDS ?= 600
FUZZ_FLAGS        ?= -timeout=10 -rss_limit_mb=2048

.PHONY: fuzz fuzz-long

fuzz:
	@probe=$$(mktemp); \
	if ! printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' \
	    | clang++ -x c++ -fsanitize=fuzzer,address,undefined - -o $$probe >/dev/null 2>&1; then \
	  rm -f $$probe; \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "fuzz: clang++ cannot build a fuzz target (Debian packages clang, libclang-rt-14-dev)"; \
	    exit 1; \
	  fi; \
	  echo "fuzz: skipped, clang or its fuzzer runtime is missing (Debian packages clang, libclang-rt-14-dev)"; \
	  exit 0; \
	fi; \
	rm -f $$probe; \
	fuzz_dir=$(abspath $(BUILD_FUZZ)); \
	CC=clang CXX=clang++ cmake -S . -B $$fuzz_dir -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORNEL_FUZZ=ON >/dev/null && \
	if ! cmake --build $$fuzz_dir -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS)) \
	    >$$fuzz_dir/build.log 2>&1; then tail -30 $$fuzz_dir/build.log; exit 1; fi; \
	mkdir -p $$fuzz_dir/findings; \
	for target in $(FUZZ_TARGETS); do \
	  work=$$(mktemp -d); cp tests/fuzz/corpus/$$target/* $$work/; \
	  log=$$fuzz_dir/fuzz_$$target.log; \
	  if (cd $$work && $$fuzz_dir/bin/fuzz_$$target -max_total_time=$(FUZZ_SECONDS) $(FUZZ_FLAGS) \
	      -artifact_prefix=$$fuzz_dir/findings/$$target- . >$$log 2>&1); then \
	    echo "fuzz_$$target: $$(grep -o 'Done [0-9]* runs in [0-9]* second' $$log | tail -1)s, no failure"; \
	    rm -rf $$work; \
	  else \
	    tail -40 $$log; rm -rf $$work; \
	    echo "fuzz_$$target broke a property; the input is in $$fuzz_dir/findings/"; exit 1; \
	  fi; \
	done

fuzz-long:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_LONG_SECONDS)

bench: build
	@$(BUILD)/bin/vornel-bench

package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_FUZZ)
