# The two commands a new machine needs: make run, make test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOSSGLINT_WERROR=ON

.PHONY: all deps configure build run test bench agreement sanitize tsan fuzz format format-check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/mossglint

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Benchmarks compare with the tools a developer would otherwise use; those
# tools are installed here, not for the tests.
bench: deps
	@scripts/install-deps $$(cat bench/packages)
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DMOSSGLINT_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@bench/run $(BUILD)

# cURL to Code's programs sent beside the real curl, one test per language;
# the languages' runtimes are installed here.
agreement: deps
	@scripts/install-deps $$(cat tests/tools/curl/runtimes)
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target curl_agreement_tests
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -R '^curl_agreement_'

# Checks against hostile input, each in its own build folder; too long for
# CI, run by hand (see the README). SANITIZE_TESTS and TSAN_TESTS name test
# programs to build and run; SANITIZE_TESTS empty means every test.
SANITIZE_BUILD ?= build-asan
SANITIZE_TESTS ?=
TSAN_BUILD ?= build-tsan
# The test programs that start threads of their own (the camera frame decoder,
# the digest job, the Markdown node pool released on other threads, the
# views' background work, the editor's line records dropped on a thread of
# their own, a big text's records made while its characters are stored, Paste
# and Detect's scoring, the paired editors' worker, the Markdown Preview's
# conversions, run without a web view, the real application started as a
# user starts it, on each window system), the REST Client's exchanges
# (each Send's network manager runs a thread of its own), the SQL Query's
# statements (run on a worker and interrupted from the window), and the
# deliberate race the check
# must report. application_tests is left out: it starts the web engine, whose
# Chromium and the libraries under it are not instrumented, and the checker
# reports their own threads' work there. (The suppressions file names what
# those libraries and the window systems' report in the few starts of
# app_start_tests.) A program's tests that start another
# process run as <name>_processes, apart from the rest (MOSSGLINT_PROCESS_TESTS
# in cmake/Mossglint.cmake): after a start the checker no longer sees the
# starting thread's locks.
TSAN_TESTS ?= sanitizer_checks encoding_tests security_tests markdown_tests platform_tests text_ui_tests encoding_ui_tests \
  textinspect_ui_tests dataformat_ui_tests jsontools_ui_tests editor_control_tests editor_model_tests app_tests \
  curl_ui_tests escaping_ui_tests preview_tests app_start_tests rest_tests rest_ui_tests sql_tests sql_ui_tests
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# How many fuzz targets run at once, and which (empty: all of them).
FUZZ_JOBS ?= 1
FUZZ_TARGETS ?=
SANITIZE_FLAGS = -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer
# A test program's time limit grows in a sanitizer build by the factor its
# waits do (tests/support/WaitScale.h): the program runs that much slower.
SANITIZE_TIME_FACTOR = 6
TSAN_TIME_FACTOR = 10
empty :=
space := $(empty) $(empty)
# A ctest pattern matching exactly the named test programs, each name
# followed by what the second argument matches (nothing by default).
test_pattern = '^($(subst $(space),|,$(strip $(1))))$(2)$$'

# The leaks the web engine, fontconfig, udev, D-Bus, Wayland and Mesa's EGL make themselves are left out
# by the test programs (tests/support/LibraryLeaks.h), not by a suppressions
# file: a suppression names a library anywhere on a stack, and would also
# hide a block our own code loses while the web engine calls it back.
sanitize: deps
	@cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOSSGLINT_TEST_TIME_FACTOR=$(SANITIZE_TIME_FACTOR) \
	  "-DCMAKE_CXX_FLAGS=$(SANITIZE_FLAGS)" "-DCMAKE_EXE_LINKER_FLAGS=$(SANITIZE_FLAGS)" >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) $(if $(strip $(SANITIZE_TESTS)),--target $(SANITIZE_TESTS))
	@cd $(SANITIZE_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) $(if $(strip $(SANITIZE_TESTS)),-R $(call test_pattern,$(SANITIZE_TESTS)))

tsan: deps
	@cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOSSGLINT_TEST_TIME_FACTOR=$(TSAN_TIME_FACTOR) \
	  "-DCMAKE_CXX_FLAGS=-fsanitize=thread" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread" >/dev/null
	@cmake --build $(TSAN_BUILD) -j $(JOBS) --target $(TSAN_TESTS)
	@cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 suppressions=$(CURDIR)/tests/support/tsan-qt.supp" \
	  ctest --output-on-failure -j $(JOBS) -R $(call test_pattern,$(TSAN_TESTS),(_processes)?)

# libFuzzer needs clang; only this target installs it.
fuzz: deps
	@scripts/install-deps clang-14 libclang-rt-14-dev
	@cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DMOSSGLINT_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	@scripts/fuzz-run $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# The tree keeps one C++ layout (.clang-format); CI checks it, `make format`
# applies it.
FORMATTED = git ls-files -z '*.h' '*.cpp' '*.cc'
format:
	@scripts/install-deps clang-format-14
	@$(FORMATTED) | xargs -0 -P $(JOBS) -n 50 clang-format-14 -i

format-check:
	@scripts/install-deps clang-format-14
	@$(FORMATTED) | xargs -0 -P $(JOBS) -n 50 clang-format-14 --dry-run -Werror

clean:
	rm -rf $(BUILD)
