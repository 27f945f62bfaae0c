# The two commands of the README: `make run` and `make test`.
BUILD      ?= build
TEST_BUILD ?= build-test
JOBS       ?= $(shell nproc)
ARGS       ?=

.PHONY: all run test deps build build-test bench clean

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
test: build-test
	cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan-suppressions.txt \
	  ../tools/with-display ctest --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/mudhaul-bench

clean:
	rm -rf $(BUILD) $(TEST_BUILD)
