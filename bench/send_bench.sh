#!/usr/bin/env bash
# Sending 200 MB of incompressible data over the loopback to a local FTP server
# (pyftpdlib's own, as plain as servers come: no hash offered): TARVEX's sender (bench_tool_send_file.exe,
# the program's own code under Wine: listing, temporary name, rename, size
# check) against `curl -T` doing the plain upload, in alternating rounds; the
# medians and TARVEX's speed as a ratio to curl's (the goal: 0.9x or more).
# Usage: bench/send_bench.sh [rounds]   (3 by default). Prints one line.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROUNDS="${1:-3}"
WIN="$ROOT/build/windows"
WORK="$ROOT/build/bench/send"
PORT=$((36000 + $$ % 2000 / 100 * 100))

TARVEX_JOBS="${TARVEX_JOBS:-2}" "$ROOT/scripts/build" windows bench_tool_send_file >/dev/null
mkdir -p "$WORK"
DATA="$WORK/payload.bin"
[ -f "$DATA" ] && [ "$(stat -c %s "$DATA")" -eq $((200 << 20)) ] || head -c $((200 << 20)) /dev/urandom >"$DATA"

SERVER="$WORK/server"
rm -rf "$SERVER"
mkdir -p "$SERVER/root"
/usr/bin/python3 -m pyftpdlib -i 127.0.0.1 -p "$PORT" -w -d "$SERVER/root" -u bench -P bench-senha \
  -r "$((PORT + 1))-$((PORT + 50))" >/dev/null 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true; rm -rf "$SERVER"' EXIT
for _ in $(seq 100); do curl -s "ftp://bench:bench-senha@127.0.0.1:$PORT/" >/dev/null && break; sleep 0.1; done

tarvex_send() {
  "$ROOT/scripts/wine-run" "$WIN/bench_tool_send_file.exe" "Z:${DATA//\//\\}" 127.0.0.1 "$PORT" \
    bench bench-senha tarvex.bin 2>/dev/null | tr -d '\r' | tail -n1
  cmp -s "$DATA" "$SERVER/root/tarvex.bin" || { echo "send_bench: TARVEX's copy differs" >&2; exit 1; }
  rm -f "$SERVER/root/tarvex.bin"
}
curl_send() {
  curl -sS -o /dev/null -w '%{time_total}\n' -T "$DATA" "ftp://bench:bench-senha@127.0.0.1:$PORT/curl.bin"
  rm -f "$SERVER/root/curl.bin"
}
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

tarvex_times=() curl_times=()
"$ROOT/scripts/wine-run" "$WIN/bench_tool_send_file.exe" >/dev/null 2>&1 || true   # Wine's start-up, once
for ((round = 1; round <= ROUNDS; round++)); do
  if ((round % 2)); then tarvex_times+=("$(tarvex_send)"); curl_times+=("$(curl_send)")
  else curl_times+=("$(curl_send)"); tarvex_times+=("$(tarvex_send)"); fi
done
t=$(printf '%s\n' "${tarvex_times[@]}" | median)
c=$(printf '%s\n' "${curl_times[@]}" | median)
mb=200
printf 'Send 200 MB over FTP on the loopback: TARVEX %.2f s (%.0f MB/s), curl -T %.2f s (%.0f MB/s), speed vs curl x%.2f (goal 0.9)\n' \
  "$t" "$(echo "$mb / $t" | bc -l)" "$c" "$(echo "$mb / $c" | bc -l)" "$(echo "$c / $t" | bc -l)"
