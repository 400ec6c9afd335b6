# Wraps CMake: `make run` builds VORN and runs it on the sample files, `make test` builds and runs every test,
# once as built and once under AddressSanitizer and UndefinedBehaviorSanitizer, with warnings as errors.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local

.PHONY: all build run test test-plain test-sanitized check-install fuzz fuzz-build bench examples install uninstall package clean \
  windows test-windows

all: build

build:
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DVORN_TESTS=OFF
	cmake --build build/release -j $(JOBS)

run: build
	cd examples && ../build/release/vorn /a '*.*'
	cd examples && ../build/release/vorn /id '*.*'
	cd examples && ../build/release/vorn /do people
	cd examples && ../build/release/vorn /csv people

examples: build
	build/release/make_tables examples examples

FUZZ_SECONDS ?= 60

test: test-plain test-sanitized check-install
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=20
	bench/run.sh --smoke
	@tools/test_totals.sh build/test/ctest.log build/sanitized/ctest.log

# Installs into a temporary DESTDIR and uninstalls, builds the .deb, and checks the manual page, the
# completion and (as root under CI) that the package installs and removes.
check-install: build
	tools/check_install.sh

test-plain:
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_WERROR=ON
	cmake --build build/test -j $(JOBS)
	cd build/test && { ctest --output-on-failure -j $(JOBS) > ctest.log 2>&1; status=$$?; cat ctest.log; exit $$status; }

test-sanitized:
	cmake -S . -B build/sanitized -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_WERROR=ON
	cmake --build build/sanitized -j $(JOBS)
	cd build/sanitized && { ctest --output-on-failure -j $(JOBS) > ctest.log 2>&1; status=$$?; cat ctest.log; exit $$status; }

# The libFuzzer targets, built with clang and both sanitizers, each run for FUZZ_SECONDS; the reports', the
# exports' and the command words' targets also in a build whose buffers are a few hundred bytes, so that small inputs
# cross the buffers' boundaries.
FUZZERS = file_reports_fuzzer wide_file_reports_fuzzer exports_fuzzer command_words_fuzzer keys_and_characters_fuzzer
FUZZ_CMAKE = CXX=clang++ cmake -S . -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_FUZZ=ON -DVORN_SANITIZE=ON \
  -DVORN_TESTS=OFF -DVORN_WERROR=ON

fuzz-build:
	@command -v clang++ >/dev/null || { echo "make fuzz: clang++ is missing: apt-get install clang"; exit 1; }
	@ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || \
	  { echo "make fuzz: libFuzzer is missing: apt-get install libclang-rt-dev"; exit 1; }
	$(FUZZ_CMAKE) -B build/fuzz
	cmake --build build/fuzz -j $(JOBS) --target $(FUZZERS)
	$(FUZZ_CMAKE) -B build/fuzz-small -DVORN_SMALL_BUFFERS=ON
	cmake --build build/fuzz-small -j $(JOBS) --target file_reports_fuzzer exports_fuzzer command_words_fuzzer

fuzz: fuzz-build
	tools/run_fuzzers.sh $(FUZZ_SECONDS) build/fuzz build/fuzz-small

bench: build
	bench/run.sh

# The native Windows program, cross-built with mingw-w64: build/windows/vorn.exe and its tests. `make
# test-windows` runs the tests under wine and compares the program's output with the Linux build's.
WINDOWS_CMAKE = cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=Release -DVORN_WERROR=ON

windows:
	$(WINDOWS_CMAKE)
	cmake --build build/windows -j $(JOBS)

test-windows: windows build
	tools/windows_tests.sh build/windows build/release/vorn $(JOBS)

# The stripped program, its manual page and completions, under $(DESTDIR)$(PREFIX); `make uninstall` removes
# exactly the files the last install wrote and the directories it made (the lists name them without
# DESTDIR, so give the same DESTDIR).
install: build
	DESTDIR="$(DESTDIR)" tools/install.sh install $(PREFIX)

uninstall:
	DESTDIR="$(DESTDIR)" tools/install.sh uninstall

package: build
	cd build/release && cpack -G DEB

clean:
	rm -rf build
