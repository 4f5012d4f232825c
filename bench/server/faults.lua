-- wrk script of bench/server/faults: posts the prepared games like posts.lua (each wrk thread
-- its own slice of posts.txt, each post once), and counts the answers by status, the 503s
-- without Retry-After, and writes the run id and score of every post answered 200 to
-- OUT/acked-N.txt (one file a thread), so that the board can be checked against them after.
local threads = {}
local counter = 0

function setup(thread)
  counter = counter + 1
  thread:set("index", counter)
  table.insert(threads, thread)
end

function init(args)
  local file = os.getenv("GLOWTILE_LOAD_POSTS")
  local count = tonumber(os.getenv("GLOWTILE_LOAD_THREADS"))
  local skip = tonumber(os.getenv("GLOWTILE_LOAD_SKIP") or "0")
  posts = {}
  local line_number = 0
  for line in io.lines(file) do
    if line_number >= skip and line_number % count == index - 1 then
      local tab = line:find("\t", 1, true)
      table.insert(posts, {line:sub(1, tab - 1), line:sub(tab + 1)})
    end
    line_number = line_number + 1
  end
  position = 0
  repeated = 0
  statuses = ""
  counts = {}
  bare503 = 0
  acked = io.open(os.getenv("GLOWTILE_LOAD_ACKED") .. "-" .. index .. ".txt", "w")
end

function request()
  position = position + 1
  if position > #posts then
    repeated = repeated + 1
  end
  local post = posts[((position - 1) % #posts) + 1]
  return wrk.format("POST", "/v1/games",
    {["Authorization"] = "Bearer " .. post[1], ["Content-Type"] = "application/json"}, post[2])
end

function response(status, headers, body)
  counts[status] = (counts[status] or 0) + 1
  if status == 503 and headers["Retry-After"] == nil then
    bare503 = bare503 + 1
  end
  if status == 200 then
    local run = body:match('"run_id":"(%x+)"')
    local score = body:match('"score":(%d+)')
    acked:write(run, " ", score, "\n")
  end
  -- One text a thread can hand over to done(): "status=count ..."
  local parts = {}
  for code, number in pairs(counts) do
    table.insert(parts, code .. "=" .. number)
  end
  statuses = table.concat(parts, " ")
  if status == 200 then
    acked:flush()
  end
end

function done(summary, latency, requests)
  local totals = {}
  local bare = 0
  local repeats = 0
  for _, thread in ipairs(threads) do
    repeats = repeats + thread:get("repeated")
    for code, number in string.gmatch(thread:get("statuses"), "(%d+)=(%d+)") do
      totals[code] = (totals[code] or 0) + tonumber(number)
    end
    bare = bare + thread:get("bare503")
  end
  local parts = {}
  for code, number in pairs(totals) do
    table.insert(parts, code .. ": " .. number)
  end
  table.sort(parts)
  io.write("answers by status: " .. table.concat(parts, ", ") .. "\n")
  io.write(string.format("503 without Retry-After: %d\n", bare))
  io.write(string.format("repeated posts (answered from the stored answer): %d\n", repeats))
  io.write(string.format("socket errors: connect %d, read %d, write %d, timeout %d\n",
    summary.errors.connect, summary.errors.read, summary.errors.write, summary.errors.timeout))
end
