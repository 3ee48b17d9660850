# make run      installs what the game needs, builds the game alone (Release) and starts it; without
#               a display it runs the headless bot demo.
# make test     installs everything missing, builds and runs every test.
# make package  builds the packages: $(BUILD)/gunman_<version>_<arch>.deb and gunman-<version>-Linux.tar.gz
#               (scripts/package-test installs the .deb, plays it and removes it).
BUILD ?= build
BUILD_TYPE ?= Release
CMAKE_ARGS ?=
JOBS ?= $(shell nproc)
GUNMAN := $(BUILD)/app/gunman

# make web       builds the browser build's site in $(WEB_BUILD)/site (index.html, gunman.js, .wasm,
#                .data): any static file server can serve it. make serve-web serves it on 127.0.0.1;
#                make web-test plays it in headless Chromium (tests/web/web_test.py).
WEB_BUILD ?= build-web
WEB_PORT ?= 8080
WEB_HOST ?= 127.0.0.1

# make fuzz  builds the fuzz targets with Clang in $(FUZZ_BUILD) (make fuzz-build does only that) and
#            runs each for FUZZ_SECONDS.
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
FUZZERS := stage_record settings server_answer content image remote_config outside_text

# make clang  builds the whole tree (engine, game, render, app, tests, benchmarks) with clang++ in
#             $(CLANG_BUILD), warnings as errors, so it keeps building with both compilers.
CLANG_BUILD ?= build-clang

.PHONY: run test build deps deps-run configure bench clean fuzz fuzz-build clang package web serve-web web-test

deps:
	./scripts/install-deps

deps-run:
	./scripts/install-deps run

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DGUNMAN_TESTS=ON $(CMAKE_ARGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: deps-run
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DGUNMAN_TESTS=OFF -DGUNMAN_BENCH=OFF $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS) --target gunman
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
		$(GUNMAN); \
	else \
		echo "No display found: running the headless bot demo (maps 0-5, saved data in $(BUILD)/demo-data)"; \
		rm -rf $(BUILD)/demo-data; \
		$(GUNMAN) --headless --bot --until-map 6 --data-dir $(BUILD)/demo-data --report $(BUILD)/last-run.json; \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

package: build
	cmake --build $(BUILD) --target package

bench: build
	$(BUILD)/bench/bench_engine

# The libraries for WebAssembly are built once into a cache outside the tree (scripts/build-web-deps).
web:
	./scripts/install-deps web
	deps=$$(NODE_PATH=/usr/share/nodejs ./scripts/build-web-deps --jobs $(JOBS) | tail -1) && \
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DGUNMAN_WEB_DEPS="$$deps" -DGUNMAN_TESTS=OFF $(CMAKE_ARGS) >/dev/null && \
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The site is in $(WEB_BUILD)/site (make serve-web serves it)"

serve-web: web
	@echo "Serving $(WEB_BUILD)/site at http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl+C stops it)"
	python3 -m http.server $(WEB_PORT) --bind $(WEB_HOST) --directory $(WEB_BUILD)/site

web-test: web
	python3 tests/web/web_test.py $(WEB_BUILD)/site --out $(WEB_BUILD)/web-test

# New inputs a run finds go to $(FUZZ_BUILD)/corpus, never into the seeds kept in fuzz/corpus. The
# targets run side by side, each for FUZZ_SECONDS with its output in $(FUZZ_BUILD)/fuzz_<name>.log,
# printed whole once it ends; a crash fails the step and leaves its input as $(FUZZ_BUILD)/<name>-crash-*.
fuzz-build: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DGUNMAN_FUZZ=ON -DGUNMAN_WERROR=OFF -DGUNMAN_BENCH=OFF -DGUNMAN_RENDER=OFF $(CMAKE_ARGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_ci

fuzz: fuzz-build
	@pids=""; for f in $(FUZZERS); do \
		mkdir -p $(FUZZ_BUILD)/corpus/$$f; \
		$(FUZZ_BUILD)/fuzz/fuzz_$$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
			-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/$$f- $(FUZZ_BUILD)/corpus/$$f fuzz/corpus/$$f \
			>$(FUZZ_BUILD)/fuzz_$$f.log 2>&1 & pids="$$pids $$!"; \
	done; \
	echo "=== $(words $(FUZZERS)) fuzz targets running side by side for $(FUZZ_SECONDS) s each ==="; \
	failed=""; set -- $$pids; for f in $(FUZZERS); do \
		if wait $$1; then result=passed; else result=FAILED; failed="$$failed fuzz_$$f"; fi; shift; \
		echo "=== fuzz_$$f: $$result ==="; cat $(FUZZ_BUILD)/fuzz_$$f.log; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz: failed:$$failed (the input of each: $(FUZZ_BUILD)/<name>-crash-*, -leak-*, -oom-* or -timeout-*)"; exit 1; fi; \
	echo "fuzz: all $(words $(FUZZERS)) targets passed"

clang: deps
	cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ $(CMAKE_ARGS)
	cmake --build $(CLANG_BUILD) -j $(JOBS)

clean:
	rm -rf $(BUILD)
