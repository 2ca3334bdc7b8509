# Two entry points: `make run` sets up, builds and starts the program in
# examples/; `make test` sets up, builds and runs every test.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test clean

setup:
	./scripts/setup.sh

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS)

# The chooser opens at the working directory, where EXAMPLE.txt lies.
run: build
	cd examples && ../$(BUILD)/Brindlewoodcraft5

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
