# make run   installs what is missing, builds (Release) and starts the game; without a display it
#            runs the headless bot demo.
# make test  installs what is missing, builds and runs every test.
BUILD ?= build
BUILD_TYPE ?= Release
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
GUNMAN := $(BUILD)/app/gunman

.PHONY: run test build deps configure bench clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(GUNMAN); \
	else \
		echo "No display found: running the headless bot demo (maps 0-5, saved data in $(BUILD)/demo-data)"; \
		rm -rf $(BUILD)/demo-data; \
		$(GUNMAN) --headless --bot --until-map 6 --data-dir $(BUILD)/demo-data --report $(BUILD)/last-run.json; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: build
	$(BUILD)/bench/bench_engine

clean:
	rm -rf $(BUILD)
