#!/usr/bin/env bash
# Starts an installed program as a new user would and has it convert a file, unattended:
#  1. the first start with a fresh program folder fills it and writes no error record;
#  2. a second copy on the same folder is refused with exit status 1;
#  3. a project with one HTML page, put on the schedule list for the next minute, is run by
#     the program's scheduler: the page comes out converted from Simplified to Traditional.
#   scripts/check-convert.sh [program]        (QT_QPA_PLATFORM=offscreen without a display)
set -euo pipefail
program=${1:-tezdesk}
work=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$work"' EXIT
export TEZDESK_HOME="$work/home"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
fail() { echo "check-convert: $*" >&2; [ -f "$work/run.log" ] && cat "$work/run.log" >&2; exit 1; }

start() {
  "$program" >"$work/run.log" 2>&1 &
  pid=$!
  for _ in $(seq 1 120); do
    [ -e "$TEZDESK_HOME/PCTS.LST" ] && break
    kill -0 "$pid" 2>/dev/null || fail "the program ended at its start"
    sleep 0.5
  done
  [ -e "$TEZDESK_HOME/PCTS.LST" ] || fail "the program did not fill its program folder"
}
stop() {
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  pid=""
}

# 1. First start; long enough for a scheduler tick (every 15 s) to look for its list.
start
sleep 20
kill -0 "$pid" 2>/dev/null || fail "the program ended after its start"
[ -s "$TEZDESK_HOME/tezdesk.ERR" ] && fail "the first start wrote error records: $(cat "$TEZDESK_HOME/tezdesk.ERR")"

# 2. A second copy.
rc=0
timeout 60 "$program" >"$work/second.log" 2>&1 || rc=$?
[ "$rc" -eq 1 ] || fail "a second copy ended with exit status $rc, not 1"
stop

# 3. A scheduled project. The project and the list are 8-bit text with CR LF line ends; the
# page's text is plain ASCII but its words.
mkdir -p "$work/in" "$work/out"
printf '<html><head><meta charset="gb2312"></head><body>' >"$work/in/page.htm"
printf '软件和鼠标' | iconv -f UTF-8 -t GB18030 >>"$work/in/page.htm"
printf '</body></html>\r\n' >>"$work/in/page.htm"
crlf() { sed 's/$/\r/'; }
crlf >"$work/convert.wpp" <<EOF
"Header",2,2,0,-1,1,1
"OutputSetting","True","$work/out"
"DocConvOption",1,0
"XlsConvOption",2,1
"PptConvOption",-1,-1
"HtmlConvOption",0,1,"*.htm;*.html"
"SpecConvOption",0,1,1
"-",9
0,"-","-",99
0,"-","-","-","-","-",999
1,"$work/in/page.htm","13","2026/1/1 00:00:00","MASK_DOCTYPE_TXT","$work/out/page.htm",48
0,"-","-","-","-","-",999
0,"-","-","-","-","-",999
EOF
# The minute after the next full one: at least a minute away, so no tick misses it.
due=$(date -d "+90 seconds" +%H:%M)
printf '1,%s,1234567,%s,,\r\n' "$work/convert.wpp" "$due" >"$TEZDESK_HOME/Sched.lst"
start
for _ in $(seq 1 100); do
  [ -s "$work/out/page.htm" ] && grep -qs "SchedConv" "$TEZDESK_HOME"/SchedLog.txt "$TEZDESK_HOME"/tezdesk.LOG && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for its scheduled run"
  sleep 2
done
[ -s "$work/out/page.htm" ] || fail "the scheduled project wrote no output (due $due)"
converted=""
for encoding in UTF-8 BIG5-HKSCS GB18030; do
  text=$(iconv -f "$encoding" -t UTF-8 "$work/out/page.htm" 2>/dev/null) || continue
  case "$text" in *軟體*|*軟件*) converted=$encoding ;; esac
  [ -n "$converted" ] && break
done
[ -n "$converted" ] || fail "the output holds no Traditional text: $(od -c "$work/out/page.htm" | head -5)"
stop
echo "check-convert: first start without error records; a second copy refused with status 1; a scheduled page converted ($converted)"
