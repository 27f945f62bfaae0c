# The two commands of the README: `make run` and `make test`; `make fuzz` fuzzes at length.
BUILD      ?= build
TEST_BUILD ?= build-test
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc)
ARGS       ?=
# How long each fuzz target runs, s: under `make fuzz`, and as part of `make test`.
FUZZ_SECONDS      ?= 1800
FUZZ_TEST_SECONDS ?= 30
FUZZ_TARGETS = mudhaul-fuzz-scene-reader mudhaul-fuzz-driver-command mudhaul-fuzz-ref-resolver

.PHONY: all run test deps build build-test build-fuzz fuzz bench clean

all: build

deps:
	@tools/install-deps

build: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMUDHAUL_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/mudhaul $(ARGS)

build-test: deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DMUDHAUL_SANITIZE=ON -DMUDHAUL_BENCH=OFF
	cmake --build $(TEST_BUILD) -j $(JOBS)

# The window's tests need a display: tools/with-display starts a virtual one when there is none.
# Leaks inside the system's GL, X and SDL libraries are theirs, not ours: see the file named.
# The fuzz targets (fuzz/) need clang's libFuzzer: a tree of their own, built with clang 14.
build-fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Debug \
	  "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g" -DMUDHAUL_FUZZ=ON -DMUDHAUL_TESTS=OFF -DMUDHAUL_BENCH=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)

# After the suite, each fuzz target runs briefly from its seeds, so that a change that lets
# outside input crash the game fails the test command.
test: build-test build-fuzz
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt \
	  ../tools/with-display ctest --output-on-failure -j $(JOBS)
	UBSAN_OPTIONS=print_stacktrace=1 tools/run-fuzz --fresh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS)

fuzz: build-fuzz
	UBSAN_OPTIONS=print_stacktrace=1 tools/run-fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	$(BUILD)/mudhaul-bench

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(FUZZ_BUILD)
