# Wrappers around CMake. `make run` and `make test` do all the set-up themselves.
JOBS  ?= $(shell nproc)
CMAKE ?= cmake
FUZZ_SECONDS ?= 20

.PHONY: all deps build run run-clock run-label test test-main test-asan test-tsan test-fuzz bench install clean \
        windows test-windows

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@$(CMAKE) -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@$(CMAKE) --build build -j$(JOBS)

# Starts the settings tool (a command-line summary where no window is built).
run: build
	@if [ -x build/src/settingsapp/LX40LED ]; then exec build/src/settingsapp/LX40LED $(ARGS); \
	else build/src/cli/lx40 packet $(ARGS); fi

run-clock: build
	@exec build/src/clockapp/LX40Time

run-label: build
	@exec build/src/gui/lx40-label-demo

test: test-main test-asan test-tsan test-fuzz test-windows

test-main: build
	cd build && ctest --output-on-failure -j$(JOBS)

# The core once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@$(CMAKE) -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DLX40_WITH_GUI=OFF -DLX40_BENCH=OFF \
	  "-DLX40_SANITIZER=address;undefined" >/dev/null
	@$(CMAKE) --build build-asan -j$(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

# The core under ThreadSanitizer (the serial receive thread and its hand-over).
test-tsan: deps
	@$(CMAKE) -S . -B build-tsan -DCMAKE_BUILD_TYPE=Debug -DLX40_WITH_GUI=OFF -DLX40_BENCH=OFF \
	  -DLX40_SANITIZER=thread >/dev/null
	@$(CMAKE) --build build-tsan -j$(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --output-on-failure -j$(JOBS)

# The libFuzzer targets, briefly.
test-fuzz: deps
	@CC=clang CXX=clang++ $(CMAKE) -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLX40_WITH_GUI=OFF \
	  -DLX40_TESTS=OFF -DLX40_BENCH=OFF -DLX40_FUZZ=ON -DLX40_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@$(CMAKE) --build build-fuzz -j$(JOBS)
	cd build-fuzz && ctest --output-on-failure

# lx40.exe and the core's test programs for 64-bit Windows, cross-built with mingw-w64 and
# linked statically (cmake/mingw-w64.cmake).
windows: deps
	@$(CMAKE) -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@$(CMAKE) --build build-windows -j$(JOBS)

# The Windows programs under Wine, headless, in build-windows/wineprefix (made at the first run,
# COM ports only as links to pseudo terminals the tests make).
test-windows: windows
	cd build-windows && ctest --output-on-failure -j$(JOBS)

bench: build
	@$(CMAKE) --build build --target bench_all -j$(JOBS)
	@for b in $$(cat build/bench-list.txt); do echo "== $$b"; build/bench/$$b || exit 1; done

install: build
	$(CMAKE) --install build

clean:
	rm -rf build build-asan build-tsan build-fuzz build-windows
