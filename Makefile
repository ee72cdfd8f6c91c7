# The two commands a user needs: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
WORKDIR ?= $(HOME)/Ledgerly

.PHONY: run test build deps bench clean

deps:
	@sh tools/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@mkdir -p "$(WORKDIR)"
	@[ -f "$(WORKDIR)/Tallix.Doc" ] || cp Tallix.Doc "$(WORKDIR)/Tallix.Doc" 2>/dev/null || true
	@cd "$(WORKDIR)" && "$(CURDIR)/$(BUILD)/ledgerly"

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

bench: build
	@cmake --build $(BUILD) -j $(JOBS) --target $(patsubst bench/%.cpp,%,$(wildcard bench/*.cpp))
	@for s in bench/*.sh; do [ -f "$$s" ] && sh "$$s" "$(BUILD)"; done; true

clean:
	rm -rf $(BUILD)
