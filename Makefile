# The two commands of the README (`make run`, `make test`), plus `make bench` and `make fuzz`.
# Each installs the Debian packages first (quick when they are there).
JOBS ?= $(shell nproc)
ARGS ?=
CMAKE_GEN = -G Ninja
# Where ccache is the compiler launcher, paths below the clone are hashed relative to it, and the
# build folder is left out of the hash of objects with line tables, so that every clone of the
# tree (wherever it lies) shares the cache's objects. (A reused object's line tables name the
# build folder of the clone that compiled it: only sanitizer reports show it.)
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

.PHONY: deps run test gallery bench speed-figures fuzz release release-tree check clean

deps:
	@scripts/install-deps.sh

release-tree: deps
	@cmake -S . -B build/release $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null

# The whole release tree: the game, the demonstration, the game server, the tools, the benchmarks.
release: release-tree
	@cmake --build build/release -j $(JOBS)

# The game and what it needs to start (its content pack and the tools that make it), nothing else.
run: release-tree
	@cmake --build build/release --target arcade -j $(JOBS)
	build/release/apps/arcade/arcade $(ARGS)

check: deps
	@cmake -S . -B build/check $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DARCADE_CHECKED=ON >/dev/null
	@cmake --build build/check -j $(JOBS)

test: check
	cd build/check && ctest --output-on-failure -j $(JOBS) --timeout 600

bench: release
	@set -e; for b in build/release/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done

# The gallery: the first frame of every window type and screen the played tour reaches, in Japanese
# and in English, as TYPE-LANG.png in GALLERY; the tour's check (also in `make test`) runs on them.
GALLERY ?= build/gallery
gallery: check
	@mkdir -p $(GALLERY)
	cd build/check/tests && ARCADE_SHOT_DIR=$(abspath $(GALLERY)) ./test_windows --gtest_filter='*PlayedTourTest.*'

# The README's Speed table, measured (scripts/speed-figures; ROUNDS, and CORE where not the idlest).
ROUNDS ?= 5
CORE ?=
speed-figures: release
	@scripts/speed-figures --rounds $(ROUNDS) $(if $(CORE),--core $(CORE))

fuzz: deps
	@cmake -S . -B build/fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DARCADE_FUZZ=ON \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DBUILD_TESTING=OFF >/dev/null
	@cmake --build build/fuzz --target fuzz_programs -j $(JOBS)

clean:
	rm -rf build
