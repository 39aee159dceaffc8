-- Links a stream to the node it asks for (pipewiresrc path=N, target.object).
components = {}
local function module(name)
  components[name] = { "libwireplumber-module-" .. name, type = "module" }
end
local function script(name, args)
  components[name] = { name, type = "script/lua", args = args }
end
module("si-node")
module("si-audio-adapter")
module("si-standard-link")
module("si-audio-endpoint")
module("default-nodes-api")
local policy = {
  ["move"] = true,
  ["follow"] = true,
  ["filter.forward-format"] = false,
  ["audio.no-dsp"] = false,
}
script("create-item.lua", policy)
script("policy-node.lua", policy)
