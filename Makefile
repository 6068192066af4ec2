# The two commands of the project: `make run` and `make test`.
JOBS ?= $(shell nproc)
TEST_DIR := build/test
RUN_DIR := build/release
# An optimised build of the tests on its own, at -O1 as the sanitized build's optimised copies of
# the libraries (`make test` plays the whole seasons on those); not part of `make test`.
SEASON_DIR := build/seasons

.PHONY: run test seasons20 fuzz tsan plain plain-touched deps bench clean

deps:
	@bash scripts/install-deps.sh

# Line tables (-g1) are all a sanitizer report needs to name files and lines; full debug
# information costs a quarter of the test build. Configure a build of your own with -g to debug.
# The game is optimised for debugging (-Og): it compiles in about four fifths of the time of -O1,
# and the tests take at most a tenth longer.
$(TEST_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" -DCMAKE_C_FLAGS_DEBUG="-Og -g1" \
	  -DRZQQV_SANITIZE=ON -DRZQQV_TESTS=ON

$(SEASON_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(SEASON_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRZQQV_SDL=OFF -DRZQQV_TESTS=ON \
	  -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" \
	  -DRZQQV_SEASON_YEARS=10

# The sanitized build and every test; the whole seasons are played by the same tests compiled
# optimised on the data programs' copies of the libraries (test_season_run_optimised), and the
# window tests run beside the rest of the build (scripts/make_test.sh).
test: deps $(TEST_DIR)/build.ninja
	bash scripts/make_test.sh $(TEST_DIR) $(JOBS)

# Twenty game years of the sample world under automatic advance, with the checks of the ten years
# `make test` plays (free room in every table every week, the crops, the records); not part of
# `make test`. The run's figures are in docs/performance.md.
seasons20: deps $(SEASON_DIR)/build.ninja
	cmake --build $(SEASON_DIR) -j $(JOBS) --target test_season_run
	RZQQV_SEASON_YEARS=20 $(SEASON_DIR)/tests/game/test_season_run --gtest_filter='SeasonRunTest.TheSampleWorldHoldsSteady*'

# The seeded mutation tests of the readers (packed data, messages, movies and waves, settings, the
# name dictionary), FUZZ_SCALE times as many rounds as in `make test`; not part of `make test`.
FUZZ_SCALE ?= 100
FUZZ_FILTER := *Mutat*:*RandomDamage*:*DamagedTexts*:*DamagedDictionaries*
fuzz: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS) --target test_framework test_media test_platform test_database
	@for t in framework media platform database; do \
	  echo "== $$t"; \
	  RZQQV_FUZZ_SCALE=$(FUZZ_SCALE) $(TEST_DIR)/tests/$$t/test_$$t --gtest_filter='$(FUZZ_FILTER)' || exit 1; \
	done

# The scenery loader's tests (the program's one second thread) under ThreadSanitizer, in a build of
# their own; not part of `make test`.
TSAN_DIR := build/tsan
TSAN_FILTER := *SceneryLoader*
tsan: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DCMAKE_C_FLAGS_DEBUG="-O1 -g1" \
	  -DRZQQV_TSAN=ON -DRZQQV_TESTS=ON -DRZQQV_SDL=OFF
	cmake --build $(TSAN_DIR) -j $(JOBS) --target test_race test_game
	@for t in race game; do \
	  echo "== $$t"; \
	  $(TSAN_DIR)/tests/$$t/test_$$t --gtest_filter='$(TSAN_FILTER)' || exit 1; \
	done

# Everything, the tests too, without precompiled headers and with every source file compiled on its
# own: a file that names something its own includes do not declare, and that compiles only because
# a batch neighbour or the precompiled header brought it in, fails here. Not part of `make test`.
PLAIN_DIR := build/plain
PLAIN_CONFIGURE := cmake -S . -B $(PLAIN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRZQQV_TESTS=ON \
	  -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON -DRZQQV_UNITY=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
plain: deps
	$(PLAIN_CONFIGURE)
	cmake --build $(PLAIN_DIR) -j $(JOBS)

# The same plain compile of only the C++ files a change touches since BASE (origin/main, else
# main): its sources, and the sources that include a header it touches, each by the plain build's
# own rule, where `make plain` compiles all 900. Run it before handing a change in
# (scripts/plain_touched.py).
BASE ?=
plain-touched: deps
	$(PLAIN_CONFIGURE) > /dev/null
	python3 scripts/plain_touched.py $(PLAIN_DIR) "$(BASE)" $(JOBS)

$(RUN_DIR)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRZQQV_TESTS=OFF

run: deps $(RUN_DIR)/build.ninja
	cmake --build $(RUN_DIR) -j $(JOBS) --target RZQQV sample_data
	cd $(RUN_DIR)/install && ./RZQQV

# Every benchmark in the shipped (Release) build, then one table of their ratios against the
# references measured in the same run, each with its goal (docs/performance.md) and met or not. A
# goal not met is printed, not fatal; the target fails only when a benchmark program fails.
bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DRZQQV_TESTS=OFF -DRZQQV_BENCH=ON
	cmake --build build/bench -j $(JOBS)
	bash bench/run_benches.sh build/bench

clean:
	rm -rf build
