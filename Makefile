# Plain entry points: `make run` and `make test` (see README.md).
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all bootstrap configure build test bench run demo package update-packages fuzz clean

all: build

bootstrap:
	@scripts/bootstrap

configure: bootstrap
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && TAVERNICA_PORTABLE=1 "$$b"; done

run: build
	@BUILD_DIR=$(BUILD_DIR) scripts/run

# A scripted session without a display: screenshots and printed PDFs in demo-out/.
demo: build
	@BUILD_DIR=$(BUILD_DIR) scripts/demo

# The Debian packages tavernica-bar and tavernica-server, in $(BUILD_DIR)/packages/.
package: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target tavernica-bar tavernica-cli tavernica-server \
		tavernica-update-install
	@packaging/build-packages $(BUILD_DIR) $(BUILD_DIR)/packages

# The signed update packages bar.zip and server.zip with their .sig, in $(BUILD_DIR)/update/,
# from the Debian packages: make update-packages KEY=secret.key (tavernica-cli keygen).
update-packages: package
	@[ -n "$(KEY)" ] || { echo "usage: make update-packages KEY=secret.key" >&2; exit 2; }
	@packaging/build-update-packages $(BUILD_DIR) $(BUILD_DIR)/packages $(BUILD_DIR)/update "$(KEY)"

# The readers of outside input under libFuzzer (clang, address sanitizer), FUZZ_SECONDS each.
fuzz: bootstrap
	@scripts/fuzz

clean:
	@rm -rf $(BUILD_DIR)
