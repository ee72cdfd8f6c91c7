# The two commands a user needs: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
WORKDIR ?= $(HOME)/Ledgerly
# SANITIZE=1: everything built with ASan and UBSan in a build folder of its own.
SANITIZE ?=
CMAKE_FLAGS ?=
# Warnings are errors here and in CI; a plain `cmake` build (a packager's) only shows them.
WERROR  ?= ON
CMAKE_FLAGS += -DLEDGERLY_WERROR=$(WERROR)
# make install PREFIX=... DESTDIR=...: the prefix is also where the program looks for its manual.
PREFIX  ?= /usr/local
ifeq ($(SANITIZE),1)
BUILD := build-sanitize
CMAKE_FLAGS += -DLEDGERLY_SANITIZE=ON
# verify_asan_link_order=0: tests that run the program under faketime preload a library before the runtime.
export ASAN_OPTIONS ?= detect_leaks=1:strict_string_checks=1:verify_asan_link_order=0
# Leaks inside the libraries the program links (tools/lsan.supp says which and why).
export LSAN_OPTIONS ?= suppressions=$(CURDIR)/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
endif

.PHONY: run test build deps bench clean fuzz install deb

deps:
	@sh tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p "$(WORKDIR)"
	@[ -f "$(WORKDIR)/Tallix.Doc" ] || cp Tallix.Doc "$(WORKDIR)/Tallix.Doc" 2>/dev/null || true
	@cd "$(WORKDIR)" && "$(CURDIR)/$(BUILD)/ledgerly"

test: build
	@sh tools/install-deps.sh test
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

install: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DCMAKE_INSTALL_PREFIX="$(PREFIX)" >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cmake --install $(BUILD)

# A Debian package of the program alone (no tests), built in build-deb/ for /usr.
deb: deps
	@sh tools/install-deps.sh deb
	@cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
		-DLEDGERLY_WERROR=$(WERROR) >/dev/null
	@cmake --build build-deb -j $(JOBS)
	@cd build-deb && cpack -G DEB >/dev/null && ls "$(CURDIR)"/build-deb/*.deb

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target $(patsubst bench/%.cpp,%,$(wildcard bench/*.cpp))
	@sh bench/all.sh "$(BUILD)" $(BENCH_ARGS)

# The libFuzzer targets of fuzz/, built with clang in build-fuzz/ (see fuzz/README.md).
fuzz:
	@sh tools/install-deps.sh fuzz
	@CXX=clang++ cmake -S . -B build-fuzz -DLEDGERLY_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build-fuzz -j $(JOBS)

clean:
	rm -rf $(BUILD)
