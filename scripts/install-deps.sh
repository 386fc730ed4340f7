#!/usr/bin/env bash
# Installs the Debian packages the program needs. Does nothing when everything is there.
#   scripts/install-deps.sh                what building and running the program need
#   scripts/install-deps.sh --test         adds what the tests and the sanitizer build need
#   scripts/install-deps.sh --bench        adds what the benchmarks need (the tests' too)
#   scripts/install-deps.sh --package      adds what `make package` calls (dpkg-shlibdeps, file)
#   scripts/install-deps.sh --bare-check   adds what `make bare-check` needs (debootstrap, lintian)
# Several groups may be named at once.
set -euo pipefail

# Building and running. The office's variants without a user interface lack the word
# processor's comment windows: an office driven over its connection ends on loading a
# document with a comment, so the full variants are installed (they replace those).
packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-translations-l10n
  libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc
  unixodbc unixodbc-dev tdsodbc mdbtools-dev libpq-dev libsqlite3-dev
  qtkeychain-qt6-dev libuchardet-dev
  libgl1-mesa-dev libxkbcommon-dev fonts-noto-cjk
  libreoffice-writer libreoffice-calc libreoffice-impress
  libreoffice-dev libreoffice-dev-common
)

# The tests: a private PostgreSQL server, a display server, the sanitizer tool chain (with
# llvm-symbolizer, without which ThreadSanitizer's suppressions, which name functions, match
# nothing), zlib (the tests read Office XML packages with it), the Access command-line tools
# the tests compare with.
test_packages=(
  postgresql-15 util-linux zlib1g-dev
  xvfb xauth
  clang libclang-rt-14-dev llvm-14
  mdbtools
)

# The benchmarks: sqlite3 (the Access benchmark pipes the command-line tools' output into it),
# perf, and what the comparison library is fetched (npm) and built with. An npm that came
# another way (with a nodejs of its own) is used as it is.
bench_packages=(
  sqlite3 libbenchmark-dev linux-perf
  libmarisa-dev rapidjson-dev
)
command -v npm >/dev/null 2>&1 || bench_packages+=(npm)

# make package: cpack's Debian generator reads the binaries' dependencies with dpkg-shlibdeps
# and their kinds with file.
package_packages=(dpkg-dev file)

# make bare-check: builds fresh Debian roots and gives lintian's verdict on the package.
bare_check_packages=(debootstrap lintian)

for group in "$@"; do
  case "$group" in
    --test) packages+=("${test_packages[@]}") ;;
    --bench) packages+=("${test_packages[@]}" "${bench_packages[@]}") ;;
    --package) packages+=("${package_packages[@]}") ;;
    --bare-check) packages+=("${bare_check_packages[@]}") ;;
    *) echo "usage: $0 [--test] [--bench] [--package] [--bare-check]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# As root apt-get runs directly (a bare system has no sudo); otherwise through sudo.
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "install-deps.sh: these packages are missing: ${missing[*]}" >&2
    echo "install-deps.sh: installing them needs root, and sudo is not installed." >&2
    echo "Run this script as root, or as root first: apt-get install -y sudo" >&2
    exit 1
  fi
  SUDO="sudo"
fi
# The office's variants without a user interface conflict with the full ones: removed in the
# same step.
for p in libreoffice-core-nogui libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui \
         libreoffice-draw-nogui libreoffice-base-nogui; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p-")
  fi
done
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
# Through env, so that the setting survives sudo's cleaned environment.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
