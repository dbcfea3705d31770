# The usual entry points over CMake. Each sets up what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build demo test bench clean install

all: build

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Rule files are looked up under the working directory, so the demo runs in examples/.
demo: build
	@cd examples && ../$(BUILD)/tinct hello.c

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTINCT_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@bench/compare.sh $(BUILD)/tinct

install: build
	@cmake --install $(BUILD)

clean:
	@rm -rf $(BUILD)
