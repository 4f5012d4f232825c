#!/usr/bin/env bash
# scripts/serve end to end with the real glowtile-server: the one line once it answers, a player
# registered, a second start on the same port refused in one line, SIGTERM stopping every
# process, and a start on the same data folder finding the player again.
#   tests/smoke/ServeRuns.sh SERVER WORK_DIR single|cluster     (exit 77: skipped)
set -euo pipefail
server="$1"
work="$2"
mode="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
command -v redis-server >/dev/null 2>&1 || { echo "skipped: redis-server is not installed"; exit 77; }
rm -rf "$work"
mkdir -p "$work"
data="$work/data"
flags=(--data "$data")
[ "$mode" = single ] || flags+=(--cluster)

listening() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}
port=0
while [ "$port" -eq 0 ] || listening "$port"; do
  port=$((10000 + RANDOM % 22768))
done

# One HTTP/1.0 request: METHOD PATH BODY [TOKEN]; prints the whole answer.
request() {
  local body="$3" auth=""
  [ -z "${4:-}" ] || auth="Authorization: Bearer $4"$'\r\n'
  exec 3<>"/dev/tcp/127.0.0.1/$port"
  printf '%s %s HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: %d\r\n%s\r\n%s' \
    "$1" "$2" "${#body}" "$auth" "$body" >&3
  timeout 10 cat <&3
  exec 3>&-
}

# The same, again after each 503 for as long as its Retry-After says, a few times: a store whose
# replicas are still catching up (a cluster just started on a busy machine) answers so, and a
# client is to try again.
request_answered() {
  local answer="" wait
  for _ in 1 2 3 4 5 6 7 8; do
    answer="$(request "$@")"
    [[ "$answer" == "HTTP/1."?" 503"* ]] || break
    wait="$(sed -n 's/^Retry-After: *\([0-9]*\).*/\1/p' <<<"$answer" | head -n 1)"
    sleep "${wait:-1}"
  done
  printf '%s' "$answer"
}

serve_pid=""
start() {
  # Emptied here, not by the redirection below: that one happens in the background job, maybe
  # only after the first look, which would then read the last start's line.
  : >"$work/out.txt"
  : >"$work/err.txt"
  GLOWTILE_SERVER="$server" "$root/scripts/serve" --port "$port" "${flags[@]}" >"$work/out.txt" 2>"$work/err.txt" &
  serve_pid=$!
  for _ in $(seq 1 300); do
    [ ! -s "$work/out.txt" ] || break
    kill -0 "$serve_pid" 2>/dev/null || { echo "serve stopped: $(cat "$work/err.txt")"; exit 1; }
    sleep 0.1
  done
  [ "$(cat "$work/out.txt")" = "listening on http://127.0.0.1:$port" ] ||
    { echo "wanted the listening line, got: $(cat "$work/out.txt") / $(cat "$work/err.txt")"; exit 1; }
}
stop() {
  kill -TERM "$serve_pid"
  local code=0
  wait "$serve_pid" || code=$?
  [ "$code" -eq 0 ] || { echo "serve exited $code after SIGTERM: $(cat "$work/err.txt")"; exit 1; }
  ! listening "$port" || { echo "the server still listens on $port after serve stopped"; exit 1; }
  # Redis runs in its data folder: no process may be left there.
  for cwd in /proc/[0-9]*/cwd; do
    case "$(readlink "$cwd" 2>/dev/null)" in
      "$data"*) echo "a process is left in $data: ${cwd%/cwd}"; exit 1 ;;
    esac
  done
}
trap '[ -z "$serve_pid" ] || kill -TERM "$serve_pid" 2>/dev/null || true' EXIT

start
answer="$(request_answered POST /v1/players '{"name":"Ada"}')"
[[ "$answer" == "HTTP/1."?" 201"* ]] || { echo "registering: $answer"; exit 1; }
token="$(sed -n 's/.*"token":"\([^"]*\)".*/\1/p' <<<"$answer")"
[ -n "$token" ] || { echo "no token in: $answer"; exit 1; }

code=0
err="$(GLOWTILE_SERVER="$server" "$root/scripts/serve" --port "$port" --data "$work/other" 2>&1 >/dev/null)" || code=$?
[ "$code" -eq 1 ] && [[ "$err" == "serve: port $port is taken"* ]] && [ "$(wc -l <<<"$err")" -eq 1 ] ||
  { echo "a second start on port $port: exit $code, said: $err"; exit 1; }

stop
start
answer="$(request_answered GET /v1/leaderboards/all "" "$token")"
[[ "$answer" == "HTTP/1."?" 200"* ]] && [[ "$answer" == *'"name":"Ada"'* ]] ||
  { echo "the player did not survive the restart: $answer"; exit 1; }
stop
serve_pid=""
echo "serve ($mode): started, answered, refused a second start, stopped clean, kept the player"
