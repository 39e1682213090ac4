# Everything a fresh Debian 12 machine needs: `make run`, `make test`, `make bench`.
BUILD ?= build
ASAN_BUILD ?= build-asan
JOBS ?= $(shell nproc 2>/dev/null | awk '{print ($$1 > 4 ? 4 : $$1)}')
RUN_ARGS ?=

.PHONY: all deps build run test bench asan-test fuzz fuzz-run format format-check clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Only what it runs: the program, its library and the content pack (not the tests and benchmarks).
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target lumaro_host content_pack
	@scripts/run-game $(BUILD) $(RUN_ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) -LE bench

asan-test: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp
asan-test: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DASAN=ON -DLUMARO_BENCH=OFF
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE bench

bench: deps
	cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
	cmake --build build-release -j $(JOBS)
	@for b in build-release/bin/bench_*; do echo "== $$b"; $$b; done

fuzz: deps
	CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMARO_FUZZ=ON -DLUMARO_TESTS=OFF -DLUMARO_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)

# Each fuzzer for FUZZ_SECONDS from its seeds (build-fuzz/fuzz-corpus/<name>); what it finds goes to
# build-fuzz/fuzz-found/<name>, a crash to build-fuzz/fuzz-crash-<name>-*. Fails on the first crash.
FUZZ_SECONDS ?= 20
fuzz-run: export SDL_AUDIODRIVER = dummy
fuzz-run: fuzz
	@for f in build-fuzz/bin/fuzz_*; do \
	  name=$${f##*/fuzz_}; mkdir -p build-fuzz/fuzz-found/$$name build-fuzz/fuzz-corpus/$$name; \
	  echo "== fuzz_$$name for $(FUZZ_SECONDS) s"; \
	  $$f -seed=1 -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=build-fuzz/fuzz-crash-$$name- build-fuzz/fuzz-found/$$name build-fuzz/fuzz-corpus/$$name \
	    > build-fuzz/fuzz-$$name.log 2>&1 || { tail -50 build-fuzz/fuzz-$$name.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units" build-fuzz/fuzz-$$name.log || true; \
	done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming the files, when any C++ file differs from .clang-format (`make format` mends them).
format-check: deps
	@bad=$$(git ls-files '*.cpp' '*.h' | xargs -P 4 -n 25 sh -c 'for f; do clang-format --dry-run -Werror "$$f" >/dev/null 2>&1 || echo "$$f"; done' _); \
	if [ -n "$$bad" ]; then echo "format-check: these files differ from .clang-format (run make format):"; echo "$$bad"; exit 1; fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-release build-fuzz
