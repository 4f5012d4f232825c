#!/usr/bin/env bash
# Games played while the leaderboard server is down wait in the outbox of games.sqlite3; the game
# killed with SIGKILL while they wait loses none of them, and its next start posts each one, once.
#   tests/smoke/OutboxKills.sh GLOWTILE SERVER WORK_DIR     (exit 77: skipped)
# 1. the server up: one self-played game registers the player and is posted;
# 2. the server down: self-play of three games on the runs kept from before, killed once the
#    outbox holds a game;
# 3. the server up again: one more game; the outbox empties, and every game recorded on this
#    machine is on the server as a posted run, the all-time board holding the best of them.
set -euo pipefail
glowtile="$1"
server="$2"
work="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v redis-server >/dev/null 2>&1 || { echo "skipped: redis-server is not installed"; exit 77; }
command -v sqlite3 >/dev/null 2>&1 || { echo "skipped: sqlite3 is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
serving="$work/serving"
data="$work/game"

listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
port=0
while [ "$port" -eq 0 ] || listening "$port"; do
  port=$((10000 + RANDOM % 22768))
done
url="http://127.0.0.1:$port"

serve_pid=""
start() {
  : >"$work/serve-out.txt"
  GLOWTILE_SERVER="$server" "$root/scripts/serve" --port "$port" --data "$serving" >"$work/serve-out.txt" \
    2>"$work/serve-err.txt" &
  serve_pid=$!
  for _ in $(seq 1 300); do
    [ ! -s "$work/serve-out.txt" ] || return 0
    kill -0 "$serve_pid" 2>/dev/null || { echo "serve stopped: $(cat "$work/serve-err.txt")"; exit 1; }
    sleep 0.1
  done
  echo "serve did not answer: $(cat "$work/serve-err.txt")"
  exit 1
}
stop() {
  kill -TERM "$serve_pid"
  wait "$serve_pid" || true
  serve_pid=""
}
trap '[ -z "$serve_pid" ] || kill -TERM "$serve_pid" 2>/dev/null || true' EXIT

query() {
  sqlite3 "$data/games.sqlite3" "$1"
}
# The Redis under serve's data folder: the process working there, its port from the title Redis
# gives itself ("redis-server 127.0.0.1:PORT").
redis_port() {
  local pid
  for cwd in /proc/[0-9]*/cwd; do
    [ "$(readlink "$cwd" 2>/dev/null)" = "$serving/redis" ] || continue
    pid="${cwd%/cwd}"
    tr '\0' ' ' <"$pid/cmdline" 2>/dev/null | sed -n 's/^redis-server [^ ]*:\([0-9]*\).*/\1/p'
    return 0
  done
  return 1
}

start
"$glowtile" --simulate 1 --seed 5 --leaderboard "$url" --data-dir "$data" >"$work/first.txt" 2>&1 ||
  { echo "the first game: $(cat "$work/first.txt")"; exit 1; }
[ "$(query 'select count(*) from outbox')" = 0 ] || { echo "the first game was not posted: $(cat "$work/first.txt")"; exit 1; }
stop

"$glowtile" --simulate 3 --seed 6 --leaderboard "$url" --data-dir "$data" >"$work/offline.txt" 2>&1 &
game_pid=$!
waiting=0
for _ in $(seq 1 600); do
  waiting="$(query 'select count(*) from outbox' 2>/dev/null || echo 0)"
  [ "$waiting" -eq 0 ] || break
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.05
done
kill -KILL "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true
waiting="$(query 'select count(*) from outbox')"
[ "$waiting" -ge 1 ] || { echo "no game waited in the outbox: $(cat "$work/offline.txt")"; exit 1; }

start
"$glowtile" --simulate 1 --seed 7 --leaderboard "$url" --data-dir "$data" >"$work/back.txt" 2>&1 ||
  { echo "the game after the restart: $(cat "$work/back.txt")"; exit 1; }
[ "$(query 'select count(*) from outbox')" = 0 ] || { echo "the outbox did not empty: $(cat "$work/back.txt")"; exit 1; }
recorded="$(query 'select count(*) from records')"
best="$(query "select max(json_extract(record, '\$.finalScore')) from records")"
rport="$(redis_port)" || { echo "no Redis under $serving"; exit 1; }
posted=0
for key in $(redis-cli -p "$rport" --scan --pattern 'gt:p:*:run:*'); do
  [ -z "$(redis-cli -p "$rport" hget "$key" record)" ] || posted=$((posted + 1))
done
[ "$posted" -eq "$recorded" ] || { echo "$recorded games recorded here, $posted posted runs on the server"; exit 1; }
board="$(curl -s "$url/v1/leaderboards/all?limit=10")"
[[ "$board" == *"\"score\":$best"* ]] || { echo "the board does not hold the best, $best: $board"; exit 1; }
stop
echo "outbox: $waiting game(s) waited through a SIGKILL with the server down; $recorded recorded, $posted posted, best $best on the board"
