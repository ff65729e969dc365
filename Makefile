# The two commands a new machine needs: make run, make test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -G Ninja -DCMAKE_BUILD_TYPE=Release -DMOSSGLINT_WERROR=ON

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Chromium, behind the previews' web views, refuses to start its sandbox as
# root; a root developer runs the previews unsandboxed, everyone else keeps it.
run: build
	$(if $(filter 0,$(shell id -u)),QTWEBENGINE_DISABLE_SANDBOX=1 )$(BUILD)/mossglint

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Benchmarks compare with the tools a developer would otherwise use; those
# tools are installed here, not for the tests.
bench: deps
	@scripts/install-deps $$(cat bench/packages)
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DMOSSGLINT_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@bench/run $(BUILD)

clean:
	rm -rf $(BUILD)
