#!/bin/sh
# type_keys.sh RUN_WINE PROGRAM KEY...
# Starts PROGRAM under Wine on the caller's X display, waits for its window,
# types each KEY (an xdotool key name) into it, and waits for the program to
# end: the last key should make it quit.
run_wine=$1
program=$2
shift 2
"$run_wine" "$program" &
pid=$!
window=""
tries=0
while [ -z "$window" ] && [ $tries -lt 200 ]; do
  window=$(xdotool search --name "swell viewer" 2>/dev/null | head -n 1)
  tries=$((tries + 1))
  [ -z "$window" ] && sleep 0.1
done
if [ -z "$window" ]; then
  echo "type_keys.sh: no window appeared" >&2
  kill $pid
  exit 3
fi
sleep 1
xdotool windowfocus --sync "$window" 2>/dev/null
for key in "$@"; do
  xdotool key --window "$window" "$key"
  sleep 0.3
done
wait $pid
