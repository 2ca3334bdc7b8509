# Two entry points: `make run` sets up, builds and starts the program in
# examples/; `make test` sets up, builds and runs every test, plainly and
# under the sanitizers.
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 30
JOBS ?= $(shell nproc)

.PHONY: setup setup-run build build-tests run test test-plain test-fuzz test-sanitize clean

# Everything the tests need, or (setup-run) only what the program needs.
setup:
	./scripts/setup.sh

setup-run:
	./scripts/setup.sh --run

build: setup-run
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
	cmake --build $(BUILD) -j $(JOBS)

build-tests: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
	cmake --build $(BUILD) -j $(JOBS)

# The chooser opens at the working directory, where EXAMPLE.txt lies.
run: build
	cd examples && ../$(BUILD)/Brindlewoodcraft5

# Every test, once in the plain build and once under the sanitizers, and
# the reading of tables, pictures and R's reports fuzzed for a while.
test: test-plain test-fuzz test-sanitize

test-plain: build-tests
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-sanitize: setup
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Release -DBRINDLEWOOD_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && ctest --output-on-failure -j $(JOBS)

# libFuzzer (clang's) on the reading of data files, of pictures and of R's
# reports of its heat maps, half a minute each for tables and pictures and
# a quarter for the reports, from the seed files, under AddressSanitizer and
# UndefinedBehaviorSanitizer; an input that crashes it or draws a report is
# left in $(FUZZ_BUILD) as crash-*.
test-fuzz: setup
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DBRINDLEWOOD_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	mkdir -p $(FUZZ_BUILD)/corpus $(FUZZ_BUILD)/picture_corpus $(FUZZ_BUILD)/report_corpus
	cd $(FUZZ_BUILD) && ./fuzz_table -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	  -timeout=10 -print_final_stats=1 corpus ../tests/fuzz_seeds
	cd $(FUZZ_BUILD) && ./fuzz_picture -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 \
	  -timeout=10 -print_final_stats=1 picture_corpus ../tests/fuzz_pictures
	cd $(FUZZ_BUILD) && ./fuzz_map_report -max_total_time=$$(( $(FUZZ_SECONDS) / 2 )) -rss_limit_mb=2048 \
	  -timeout=10 -print_final_stats=1 report_corpus ../tests/fuzz_reports

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
