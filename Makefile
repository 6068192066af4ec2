# The two commands of the project: `make run` and `make test`.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RUN_DIR := build/release

.PHONY: run test deps bench clean

deps:
	@bash scripts/install-deps.sh

$(TEST_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DCMAKE_C_FLAGS_DEBUG="-O1 -g" \
	  -DRZQQV_SANITIZE=ON -DRZQQV_TESTS=ON

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

$(RUN_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRZQQV_TESTS=OFF

run: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target RZQQV sample_data
	cd $(RUN_DIR)/install && ./RZQQV

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DRZQQV_TESTS=OFF -DRZQQV_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
