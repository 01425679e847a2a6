# Wrappers around CMake. `./run.sh` and `./test.sh` (or `make run` and `make test` where make is
# installed) do all the set-up themselves.
JOBS  ?= $(shell nproc)
CMAKE ?= cmake
FUZZ_SECONDS ?= 20
MAKEFLAGS += --no-print-directory
export CMAKE_GENERATOR := Ninja

# Where ccache is installed (scripts/install-deps.sh installs it), every build goes through it, one
# cache for every clone and build folder: a second clone or a sanitizer build recompiles only what
# changed.
ifneq ($(shell command -v ccache 2>/dev/null),)
export CMAKE_C_COMPILER_LAUNCHER := ccache
export CMAKE_CXX_COMPILER_LAUNCHER := ccache
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_MAXSIZE ?= 20G
endif

# configure DIR ARGS...: configures DIR once; later builds re-run CMake only when a build file changed.
configure = if [ ! -f $(1)/build.ninja ]; then rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles; \
  $(CMAKE) -S . -B $(1) $(2) >/dev/null; fi

.PHONY: all deps build run run-clock run-label demo demo-scale test test-main test-asan test-tsan test-fuzz bench install clean \
        windows test-windows windows-installer

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	@$(call configure,build,-DCMAKE_BUILD_TYPE=RelWithDebInfo)
	@$(CMAKE) --build build -j$(JOBS)

# Starts the settings tool, or says why no window can be shown.
run: build
	@exec bash scripts/start-window.sh build/src/settingsapp/LX40LED $(ARGS)

run-clock: build
	@exec bash scripts/start-window.sh build/src/clockapp/LX40Time

run-label: build
	@exec bash scripts/start-window.sh build/src/gui/lx40-label-demo

# The virtual display window and the settings tool; every port the tool can pick leads to the
# display window's pseudo terminal (scripts/demo.sh). Restart the display, then F9 within 6 s.
demo: build
	@bash scripts/demo.sh

# The chain with a virtual scale (scripts/demo-scale.sh): the analyser proposes the scale line's
# settings, the settings tool opens them, and after "Újraindítás" and F9 the display window shows
# the scale's weight.
demo-scale: build
	@bash scripts/demo-scale.sh

test: test-main test-asan test-tsan test-fuzz test-windows

test-main: build
	cd build && ctest --output-on-failure -j$(JOBS)

# The core once more under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	@$(call configure,build-asan,-DCMAKE_BUILD_TYPE=Debug -DLX40_WITH_GUI=OFF -DLX40_BENCH=OFF \
	  "-DLX40_SANITIZER=address;undefined")
	@$(CMAKE) --build build-asan -j$(JOBS)
	cd build-asan && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j$(JOBS)

# The core under ThreadSanitizer (the serial receive thread and its hand-over).
test-tsan: deps
	@$(call configure,build-tsan,-DCMAKE_BUILD_TYPE=Debug -DLX40_WITH_GUI=OFF -DLX40_BENCH=OFF \
	  -DLX40_SANITIZER=thread)
	@$(CMAKE) --build build-tsan -j$(JOBS)
	cd build-tsan && TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 ctest --output-on-failure -j$(JOBS)

# The libFuzzer targets, briefly.
test-fuzz: deps
	@export CC=clang CXX=clang++; $(call configure,build-fuzz,-DCMAKE_BUILD_TYPE=RelWithDebInfo -DLX40_WITH_GUI=OFF \
	  -DLX40_TESTS=OFF -DLX40_BENCH=OFF -DLX40_FUZZ=ON -DLX40_FUZZ_SECONDS=$(FUZZ_SECONDS))
	@$(CMAKE) --build build-fuzz -j$(JOBS)
	cd build-fuzz && ctest --output-on-failure

# The Windows programs (LX40LED.exe, LX40Time.exe, lx40-display.exe, lx40.exe) and the test
# programs for 64-bit Windows, cross-built with mingw-w64
# (cmake/mingw-w64.cmake) against Qt cross-built once per machine from Debian's source
# (scripts/build-qt-windows.sh, kept in ~/.cache/lx40).
windows: deps
	@qt=$$(bash scripts/build-qt-windows.sh) || exit 1; \
	if ! grep -qsx "LX40_QT_WINDOWS:PATH=$$qt" build-windows/CMakeCache.txt; then \
	  rm -rf build-windows/CMakeCache.txt build-windows/CMakeFiles build-windows/build.ninja; fi; \
	$(call configure,build-windows,-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLX40_QT_WINDOWS:PATH=$$qt)
	@$(CMAKE) --build build-windows -j$(JOBS)

# The Windows programs under Wine, headless (a private Xvfb for the windows), in
# build-windows/wineprefix (made at the first run, COM ports only as links to pseudo terminals
# the tests make).
test-windows: windows
	cd build-windows && ctest --output-on-failure -j$(JOBS)

# The Windows installer (NSIS) and a portable .zip of the same programs, in build-windows/.
windows-installer: windows
	@$(CMAKE) --build build-windows --target windows_installer

bench: build
	@$(CMAKE) --build build --target bench_all -j$(JOBS)
	@for b in $$(cat build/bench-list.txt); do echo "== $$b"; build/bench/$$b || exit 1; done

install: build
	$(CMAKE) --install build

# The Debian package (build-deb/package/lx40_VERSION_ARCH.deb): programs built without tests,
# with Debian's hardening flags; dependencies computed from the programs by dpkg-shlibdeps.
.PHONY: deb
deb: export DEB_BUILD_MAINT_OPTIONS = hardening=+all
deb: deps
	@CFLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  CXXFLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  LDFLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  $(CMAKE) -S . -B build-deb -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLX40_TESTS=OFF -DLX40_BENCH=OFF >/dev/null
	@$(CMAKE) --build build-deb -j$(JOBS)
	@cd build-deb && cpack -G DEB >/dev/null
	@ls build-deb/package/*.deb

clean:
	rm -rf build build-asan build-tsan build-fuzz build-deb build-windows
