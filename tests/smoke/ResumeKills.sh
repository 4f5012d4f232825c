#!/usr/bin/env bash
# Self-play killed with SIGKILL at random moments, each run started again on its data folder: the
# game goes on from the last turn kept and must end exactly as the same game played without a
# kill. Compared: the finished game's record (every move, continuation and the score), the game
# line's score and turns, and every bus event of the resumed run (frame and time aside), which
# must be the last events of the unkilled game. A run killed before its first turn was kept
# starts the same game afresh and is held to the same; one killed after its game was over (the
# break, the game-over pop-up) has nothing to resume, and its next run is a new game at the
# level the first one reached: that is all it is checked for.
#
#   tests/smoke/ResumeKills.sh GLOWTILE WORK_DIR KILLS [GAME_SEED]
#
# CI runs a few kills (tests/CMakeLists.txt); the long run is by hand, e.g. 200 kills:
#   tests/smoke/ResumeKills.sh build/release/glowtile /tmp/kills 200
# Ends with one line: kills, runs resumed, runs identical, the time; exit 1 on any difference.
set -euo pipefail

if [ $# -lt 3 ]; then
  echo "usage: $0 GLOWTILE WORK_DIR KILLS [GAME_SEED]" >&2
  exit 2
fi
glowtile=$1
work=$2
kills=$3
game_seed=${4:-77}
# The moments are random but the same from run to run of the script.
RANDOM=$game_seed

rm -rf "$work"
mkdir -p "$work"
play() { # DATA_DIR [more options]
  local data=$1
  shift
  "$glowtile" --headless --simulate 1 --seed 1 --game-seed "$game_seed" --data-dir "$data" "$@"
}
game_line() { grep -oE '^game 1: score [0-9]+, turns [0-9]+' "$1"; }
final_level() { grep -oE '^game 1: .*, level [0-9]+' "$1" | grep -oE '[0-9]+$'; }
start_level() { tr -d ' \n' <"$1" | grep -oE '"start":\{"level":[0-9]+' | grep -oE '[0-9]+$'; }
strip_times() { sed -E 's/^\{"frame":[0-9]+,"time":[0-9.e+-]+,/{/' "$1"; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }

started=$(now_ms)
play "$work/reference-data" --records "$work/reference" --events "$work/reference.jsonl" \
  >"$work/reference.out" 2>"$work/reference.err"
reference_ms=$(($(now_ms) - started))
strip_times "$work/reference.jsonl" >"$work/reference.events"
reference_line=$(game_line "$work/reference.out")
reference_level=$(final_level "$work/reference.out")
play_ms=$(grep -oE 'turns in [0-9.]+ s' "$work/reference.err" | grep -oE '[0-9.]+' | awk '{ printf "%d", $1 * 1000 }')
# The moments are drawn between `earliest` and `latest`, at first the whole unkilled run. A kill
# before the first kept turn moves `earliest` up to it, one after the game's end moves `latest`
# down to it, and both widen by a little at every kill: the draws follow the game's play as the
# machine's load stretches or shrinks it, rather than landing mostly in the start-up.
earliest=0
latest=$reference_ms

resumed=0
afresh=0
after_end=0
identical=0
for ((kill = 1; kill <= kills; ++kill)); do
  data="$work/data"
  rm -rf "$data" "$work/records" "$work/run.jsonl"
  earliest=$((earliest * 97 / 100))
  latest=$((latest * 103 / 100 + 2))
  delay_ms=$((earliest + (RANDOM * 32768 + RANDOM) % (latest - earliest + 1)))
  # The program itself in the background, not a shell around it: the kill must reach the game.
  "$glowtile" --headless --simulate 1 --seed 1 --game-seed "$game_seed" --data-dir "$data" >/dev/null 2>&1 &
  pid=$!
  sleep "$((delay_ms / 1000)).$(printf '%03d' $((delay_ms % 1000)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if ! play "$data" --records "$work/records" --events "$work/run.jsonl" >"$work/run.out" 2>"$work/run.err"; then
    echo "kill $kill at $delay_ms ms: the run after it failed:" >&2
    cat "$work/run.err" >&2
    exit 1
  fi
  if grep -q "resumed the kept game at turn" "$work/run.err"; then
    resumed=$((resumed + 1))
  elif [ "$(start_level "$work/records/game-1.json")" != 1 ]; then
    if [ "$(start_level "$work/records/game-1.json")" != "$reference_level" ]; then
      echo "kill $kill at $delay_ms ms: a new game at level $(start_level "$work/records/game-1.json")," \
        "not at the level $reference_level the game reached" >&2
      exit 1
    fi
    after_end=$((after_end + 1))
    latest=$((delay_ms > earliest ? delay_ms : earliest + 1))
    continue
  else
    afresh=$((afresh + 1))
    earliest=$((delay_ms < latest ? delay_ms : latest - 1))
  fi
  strip_times "$work/run.jsonl" >"$work/run.events"
  lines=$(wc -l <"$work/run.events")
  if cmp -s "$work/reference/game-1.json" "$work/records/game-1.json" &&
    [ "$(game_line "$work/run.out")" = "$reference_line" ] &&
    tail -n "$lines" "$work/reference.events" | cmp -s - "$work/run.events"; then
    identical=$((identical + 1))
  else
    echo "kill $kill at $delay_ms ms: another game than the unkilled one" >&2
    grep "resumed" "$work/run.err" >&2 || true
    echo "unkilled: $reference_line; this run: $(game_line "$work/run.out")" >&2
    exit 1
  fi
done
seconds=$(((($(now_ms) - started) + 500) / 1000))
echo "kills: $kills, resumed: $resumed, started afresh: $afresh, after the game's end: $after_end," \
  "identical to the unkilled game: $identical of $((resumed + afresh)), unkilled game ${reference_ms} ms" \
  "(${play_ms} ms of play)," \
  "all in ${seconds} s"
[ "$identical" -eq $((resumed + afresh)) ]
