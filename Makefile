# The usual entry points over CMake. Each sets up what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build demo test bench clean install package screenshots rules-quality rules-coverage

all: build

setup:
	@scripts/setup

# CMAKE_FLAGS passes more options to the configure step; the developer targets (test,
# bench) add -DTINCT_WERROR=ON, so that a warning fails them and not a user's build.
CMAKE_FLAGS ?=
build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# Rule files are looked up under the working directory, so the demo runs in examples/;
# the binary is named by its absolute path, BUILD being relative or absolute.
demo: build
	@cd examples && $(abspath $(BUILD))/tinct hello.c

test: CMAKE_FLAGS += -DTINCT_WERROR=ON
test: build
	@ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)

bench: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DTINCT_BENCH=ON -DTINCT_WERROR=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@bench/compare.sh $(BUILD)/tinct

install: build
	@cmake --install $(BUILD)

# A Debian package in its own build directory: Release, no tests, warnings left as warnings.
PACKAGE_BUILD ?= build-package
package: setup
	@scripts/setup dpkg-dev file
	@cmake -S . -B $(PACKAGE_BUILD) -DCMAKE_BUILD_TYPE=Release -DTINCT_TESTS=OFF -DTINCT_BENCH=OFF \
	  -DTINCT_WERROR=OFF >/dev/null
	@cmake --build $(PACKAGE_BUILD) -j $(JOBS)
	@rm -f $(PACKAGE_BUILD)/tinct_*.deb
	@cd $(PACKAGE_BUILD) && cpack -G DEB >/dev/null
	@ls $(PACKAGE_BUILD)/tinct_*.deb

# Pictures of tinct's output in a real terminal, for the README and docs/gallery.md.
screenshots: build
	@scripts/screenshots $(BUILD)/tinct $(SAMPLES)

# How closely the bundled rules (or RULES=dir) agree with Pygments' lexers on real files
# of this system, next to highlight's; RQ_ARGS passes options, e.g. RQ_ARGS='--ext sql'.
# Debian's python3, since that is where python3-pygments is.
RULES ?= examples/config
rules-quality: build
	@scripts/setup python3-pygments highlight
	@/usr/bin/python3 bench/rules_quality.py --rules $(RULES) --tinct $(BUILD)/tinct $(RQ_ARGS)

# The share of this system's text files whose names the rule library (or RULES=dir) has a
# rule file for, next to bat's and highlight's, and the extensions still without one;
# RC_ARGS passes options, e.g. RC_ARGS='--top 50 /opt'. Names only, so nothing is built.
rules-coverage:
	@scripts/setup python3 bat highlight
	@/usr/bin/python3 bench/rules_coverage.py --rules $(RULES) $(RC_ARGS)

clean:
	@rm -rf $(BUILD)
