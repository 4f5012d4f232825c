-- wrk script: the all-time top 10, with the reader's token when GLOWTILE_LOAD_TOKEN is set (the
-- answer then carries "me").
local token = os.getenv("GLOWTILE_LOAD_TOKEN")
local headers = {}
if token and token ~= "" then
  headers["Authorization"] = "Bearer " .. token
end
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  refused = 0
end

function request()
  return wrk.format("GET", "/v1/leaderboards/all?limit=10", headers)
end

function response(status, headers, body)
  if status ~= 200 then
    refused = refused + 1
  end
end

function done(summary, latency, requests)
  local refusals = 0
  for _, thread in ipairs(threads) do
    refusals = refusals + thread:get("refused")
  end
  io.write(string.format("reads answered other than 200: %d\n", refusals))
end
