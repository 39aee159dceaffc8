-- The "default" metadata (its presence tells that WirePlumber is up) and
-- the access policy that gives clients their permissions.
components = {}
components["metadata"] = { "libwireplumber-module-metadata", type = "module" }
components["access-default"] = {
  "access/access-default.lua", type = "script/lua", args = { rules = {} }
}
