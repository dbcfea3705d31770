-- hello.lua: greets each name given on the command line.
-- Words such as function, local and nil stay grey inside this comment.

--[=[ A long comment: "quotes", 'apostrophes' and
     [[ brackets ]] here are only text, as are end and return. ]=]

local MAX_NAMES <const> = 16
local usage = [==[
usage: lua hello.lua NAME...
  A long string: "if", -- and ]] stay as they stand.]==]

local Hall = {}
Hall.__index = Hall

function Hall.new(greeting)
  return setmetatable({ greeting = greeting or "Hello", guests = {} }, Hall)
end

function Hall:admit(name, loud)
  if #self.guests >= MAX_NAMES then return false end
  self.guests[#self.guests + 1] = { name = name, loud = loud == true }
  return true
end

function Hall:greet()
  for i, guest in ipairs(self.guests) do
    local line = string.format('%s, %s! (see https://example.org)', self.greeting, guest.name)
    print(guest.loud and line:upper() or line, i)
  end
end

if #arg == 0 then
  io.stderr:write(usage, "\n")
  os.exit(2)
end
local hall = Hall.new()
for _, name in ipairs(arg) do
  if not hall:admit(name, name:sub(-1) == "!") then goto done end
end
::done::
hall:greet()
print(0x1F + 1e3 + .5, nil)
