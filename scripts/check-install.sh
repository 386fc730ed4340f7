#!/usr/bin/env bash
# Installs the build into a temporary root (as `make install DESTDIR=...` does, under /usr)
# and starts the installed program there once, offscreen, with a fresh home and none of the
# build's environment: it must find its library and tables by itself and keep running.
#   scripts/check-install.sh [build folder]
set -euo pipefail
build=${1:-build}
root=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$root"' EXIT
pid=""

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >/dev/null
program="$root/dest/usr/bin/tezdesk"
reader="$root/dest/usr/lib/tezdesk/tezdesk-access-reader"
for f in "$program" "$reader" "$root/dest/usr/lib/tezdesk/libTezC.so" "$root/dest/usr/lib/tezdesk/libtezdesk_office_component.so" "$root/dest/usr/share/tezdesk/big5-gb.cct" \
         "$root/dest/usr/share/tezdesk/tezhelp.html" "$root/dest/usr/share/applications/tezdesk.desktop" \
         "$root/dest/usr/share/icons/hicolor/48x48/apps/tezdesk.png" "$root/dest/usr/share/man/man1/tezdesk.1.gz" \
         "$root/dest/usr/share/doc/tezdesk/copyright" "$root/dest/usr/share/doc/tezdesk/changelog.Debian.gz" \
         "$root/dest/usr/share/lintian/overrides/tezdesk"; do
  [ -e "$f" ] || { echo "check-install: not installed: ${f#"$root/dest"}" >&2; exit 1; }
done

# An installed binary searches libraries only in its own folder ($ORIGIN) and, the program,
# in the office's program folder the build was configured with (its UNO libraries load only
# from there).
office_program="$(sed -n 's/^LIBREOFFICE_DIR:PATH=//p' "$build/CMakeCache.txt")/program"
for f in "$program" "$reader" "$root"/dest/usr/lib/tezdesk/*.so; do
  paths=$(readelf -d "$f" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]/\2/p' | tr ':' '\n')
  outside=$(echo "$paths" | grep -v -x -F -e '' -e "$office_program" | grep -v '^\$ORIGIN' || true)
  if [ -n "$outside" ]; then
    echo "check-install: ${f#"$root/dest"} searches libraries outside its own folder and the office's: $outside" >&2
    exit 1
  fi
done

# The installed program reads Access files in reader processes: the reader program beside its
# library, or, without it, itself. Started so, each opens the file and answers (its first
# message is of kind "O", the file opened).
fixture="$(cd "$(dirname "$0")/.." && pwd)/tests/database/access/testV1997.mdb"
for r in "$reader" "$program"; do
  reply=$(env -i PATH="$PATH" "$r" --access-reader "$fixture" </dev/null | head -c 1)
  if [ "$reply" != "O" ]; then
    echo "check-install: ${r#"$root/dest"} does not read Access files as a reader" >&2
    exit 1
  fi
done

mkdir "$root/home"
env -i PATH="$PATH" HOME="$root/home" QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 \
  "$program" >"$root/out.log" 2>&1 &
pid=$!
# Started means: the program folder holds the tables it found and the program still runs.
for _ in $(seq 1 60); do
  [ -e "$root/home/.local/share/tezdesk/PCTS.LST" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.5
done
sleep 2
if ! kill -0 "$pid" 2>/dev/null; then
  wait "$pid" && rc=0 || rc=$?
  echo "check-install: the installed program ended at start (exit code $rc):" >&2
  cat "$root/out.log" >&2
  exit 1
fi
for t in big5-gb.cct gb-big5.cct SU-SD.CCT PCTS.LST tezhelp.html; do
  [ -e "$root/home/.local/share/tezdesk/$t" ] || { echo "check-install: program folder lacks $t" >&2; cat "$root/out.log" >&2; exit 1; }
done
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
echo "check-install: the installed program started and found its tables"
