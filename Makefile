# The two commands of the README, and the benchmark.
#   make run    builds, makes the sample data set in build/sample/ and starts the program
#   make test   installs what is missing, builds, runs every test, then again under sanitizers
#   make bench  measures a repair of a large data set (not a test)
#   make package  builds the Debian package vornel10_*.deb in $(BUILD)/

BUILD      ?= build
BUILD_SAN  ?= build-sanitize
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
PACKAGES   := cmake make g++ clang libncurses-dev libgtest-dev tmux pkg-config util-linux procps

.PHONY: run test deps build build-sanitize bench package clean

run: build
	@$(BUILD)/bin/vornel-sample $(BUILD)/sample
	@echo
	@echo "Sample data set: $(abspath $(BUILD)/sample)"
	@echo "Type that path at the program's prompt."
	@echo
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
	@cd $(BUILD) && ctest --output-on-failure --timeout 300 -j $(JOBS)
	@cd $(BUILD_SAN) && ctest --output-on-failure --timeout 300 -j $(JOBS) -LE no-sanitize

bench: build
	@$(BUILD)/bin/vornel-bench

package: build
	@cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(BUILD_SAN)
