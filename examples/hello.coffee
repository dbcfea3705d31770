# hello.coffee: the greeting hall, in CoffeeScript.
# Inside this comment, "quotes" and 'apostrophes' are only text.

###
A block comment: class, "strings" and # signs stay grey here.
###

class Hall extends Room
  constructor: (@name, @guests = []) ->
    super()
    @open = yes

  greet: (guest, times = 1) =>
    return no unless @open
    for i in [1..times] by 1
      console.log "Hello, #{guest.name}! (#{i} of #{times})"
    @guests.push guest
    true

  colour: -> '#336699'     # the # inside the string is text

hall = new Hall 'the hall'
hall.greet name: 'Ada', 2 if hall.guests.length is 0

names = (g.name for g in hall.guests when g.name isnt null)
valid = /^[A-Z][a-z]+$/i.test names[0]
ratio = 3 / 4 / 2
hex = 0xFF + 1.5e3

pattern = ///
  ^ (\d+)    # digits
  \s* $
///

story = """
  A long text may hold "quotes" and #{hall.name},
  over several lines.
  """

`var raw = "embedded JavaScript";`
