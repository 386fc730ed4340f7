BUILD_DIR ?= build
# The same sources built with clang's sanitizers; its tests include the fuzz targets.
SANITIZE_DIR ?= build-sanitize
# The tests of the threaded paths built with clang's ThreadSanitizer.
TSAN_DIR ?= build-tsan
JOBS ?= $(shell nproc)
# Where `make install` puts the program; DESTDIR (empty) stages it below another root.
PREFIX ?= /usr/local
# Warnings as errors (TEZDESK_WERROR): make test turns it on for both builds; otherwise a
# build keeps what it was configured with.
WERROR ?=
# The tests and benchmarks (TEZDESK_BUILD_TESTS): make test and make bench build them, make run,
# make build and make package leave them out.
TESTS ?= OFF

.PHONY: deps test-deps bench-deps package-deps configure build sanitize-build tsan run test fuzz install-check install package bench quality-report output-reference output-check bare-check clean

# What building and running need; test-deps adds what the tests need.
deps:
	@scripts/install-deps.sh

test-deps:
	@scripts/install-deps.sh --test

bench-deps:
	@scripts/install-deps.sh --bench

package-deps:
	@scripts/install-deps.sh --package

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTEZDESK_BUILD_TESTS=$(TESTS) \
	  $(if $(WERROR),-DTEZDESK_WERROR=$(WERROR)) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

sanitize-build: test-deps
	@CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Sanitize \
	  -DCMAKE_CXX_FLAGS_SANITIZE="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_SANITIZE="-O1 -gline-tables-only" \
	  -DTEZDESK_SANITIZE=ON -DTEZDESK_BUILD_TESTS=ON $(if $(WERROR),-DTEZDESK_WERROR=$(WERROR)) >/dev/null
	@cmake --build $(SANITIZE_DIR) -j $(JOBS)

# ThreadSanitizer on the threaded paths: the library's statements and clones converting at once,
# the file pool's parallel runs and the PostgreSQL COPY pipeline. Builds and runs those tests
# only (in TSAN_DIR); the first race reported fails its test.
TSAN_TESTS = tezdesk_tsan_tezc tezdesk_tsan_batch tezdesk_tsan_database_pg
tsan: test-deps
	@CC=clang CXX=clang++ cmake -S . -B $(TSAN_DIR) -DCMAKE_BUILD_TYPE=Tsan \
	  -DCMAKE_CXX_FLAGS_TSAN="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_TSAN="-O1 -gline-tables-only" \
	  -DTEZDESK_TSAN=ON -DTEZDESK_BUILD_TESTS=ON $(if $(WERROR),-DTEZDESK_WERROR=$(WERROR)) >/dev/null
	@cmake --build $(TSAN_DIR) -j $(JOBS) --target $(TSAN_TESTS)
	cd $(TSAN_DIR) && QT_QPA_PLATFORM=offscreen ctest -R tezdesk_tsan_ --output-on-failure -j $(JOBS)

run: build
	$(BUILD_DIR)/app/tezdesk

test: WERROR = ON
test: TESTS = ON
test: test-deps build sanitize-build tsan install-check
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZE_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every fuzz target of the sanitizer build for FUZZ_SECONDS each, JOBS of them at a time.
FUZZ_SECONDS ?= 600
fuzz: sanitize-build
	@cmake -S . -B $(SANITIZE_DIR) -DTEZDESK_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	cmake --build $(SANITIZE_DIR) --target fuzz_long -j $(JOBS)

# Installs into a temporary root and starts the installed program there once.
install-check: build
	@scripts/check-install.sh $(BUILD_DIR)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix $(PREFIX)

# A Debian package of the program (installed under /usr) in $(BUILD_DIR)/package.
package: package-deps build
	cd $(BUILD_DIR) && cpack -G DEB -B package

# The README's commands on a bare Debian 12 (debootstrap minbase, cached in
# ~/.cache/tezdesk-bare), then the package installed in a second fresh root, started and
# converting a file; prints each command's minutes, packages and disk. Needs root; it builds
# this repository's last commit, not uncommitted changes.
bare-check:
	@scripts/install-deps.sh --bare-check
	BARE_JOBS=$(JOBS) scripts/bare-check.sh

# The library's output of every string mode on a large mixed corpus: output-reference writes
# it (from the build before a change), output-check compares the current build's with it.
OUTPUT_REF ?= $(BUILD_DIR)/output-reference
output-reference output-check: TESTS = ON
output-reference output-check: test-deps build
	@scripts/fetch-bench-corpus.sh $(BUILD_DIR)
	$(BUILD_DIR)/bench/tezc_output_check $(if $(filter output-check,$@),compare,write) $(OUTPUT_REF) $(BUILD_DIR)/bench-corpus

# The comparison library's releases the conversion benchmark runs against, one table each,
# and how many rounds each side converts each text.
OPENCC_RELEASES ?= 1.4.2 1.4.1
OPENCC_ROUNDS ?= 7
bench: TESTS = ON
bench: bench-deps build
	@scripts/fetch-bench-corpus.sh $(BUILD_DIR)
	@for release in $(OPENCC_RELEASES); do \
	  scripts/fetch-opencc.sh $(BUILD_DIR) $$release && \
	  $(BUILD_DIR)/bench/opencc_compare_bench $(BUILD_DIR)/opencc-$$release/lib/libopencc.so \
	    $(BUILD_DIR)/opencc-$$release/package/prebuilds/assets $(BUILD_DIR)/bench-corpus $$release $(OPENCC_ROUNDS) || exit 1; \
	done
	$(BUILD_DIR)/bench/tezc_bench "" 0 $(BUILD_DIR)/bench-corpus
	$(BUILD_DIR)/bench/tezc_file_bench "" $(BUILD_DIR)/bench-corpus
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/office_bench
	QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/bench/office_mix_bench

# Character error rates of the library and of OpenCC against human references (parallel
# literature and Bible texts), and every place where the two outputs differ, written to
# QUALITY_REPORT.
QUALITY_REPORT ?= bench/quality-report.md
quality-report: TESTS = ON
quality-report: bench-deps build
	@scripts/fetch-quality-corpus.sh $(BUILD_DIR)
	@scripts/fetch-opencc.sh $(BUILD_DIR) 1.4.2
	$(BUILD_DIR)/bench/conversion_quality $(BUILD_DIR)/opencc-1.4.2/lib/libopencc.so \
	  $(BUILD_DIR)/opencc-1.4.2/package/prebuilds/assets $(BUILD_DIR)/quality-corpus $(QUALITY_REPORT) 1.4.2

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(TSAN_DIR)
