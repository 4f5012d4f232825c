-- wrk script: each wrk thread posts its own slice of the prepared games (bench/server/load
-- writes posts.txt, one "TOKEN<tab>BODY" a line), each once, so every post is a fresh run and is
-- replayed. A thread that runs out starts its slice again: those posts are answered from the
-- stored answer, without a replay, and are counted apart, so that the run can be made longer.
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
  posts = {}
  local line_number = 0
  for line in io.lines(file) do
    if line_number % count == index - 1 then
      local tab = line:find("\t", 1, true)
      table.insert(posts, {line:sub(1, tab - 1), line:sub(tab + 1)})
    end
    line_number = line_number + 1
  end
  position = 0
  refused = 0
  repeated = 0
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
  if status ~= 200 then
    refused = refused + 1
  end
end

function done(summary, latency, requests)
  local refusals = 0
  local repeats = 0
  for _, thread in ipairs(threads) do
    refusals = refusals + thread:get("refused")
    repeats = repeats + thread:get("repeated")
  end
  io.write(string.format("posts answered other than 200: %d; repeated posts (no replay): %d\n", refusals, repeats))
end
