# The two commands of the README. Each installs what is missing, builds, then acts.
.PHONY: run test

JOBS := $(shell nproc)

run:
	scripts/install-deps
	cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF
	cmake --build build/release -j $(JOBS)
	build/release/runner/orvane

test:
	scripts/install-deps
	cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVANE_WERROR=ON -DORVANE_SANITIZERS=ON
	cmake --build build/test -j $(JOBS)
	scripts/with-test-env ctest --test-dir build/test --output-on-failure -j $(JOBS)
	scripts/run-fuzzers 30
