/* REXX */
/* hello.rexx: greets each name given on the command line.
   A comment may span lines; don't mind the apostrophe. */
parse arg names
if names = '' then do
   say 'usage: rexx hello.rexx NAME...'
   exit 2
end

greeting = "Hello"
count = 0
do i = 1 to words(names)
   call greet word(names, i)
end
say 'Greeted' count 'people, that''s' format(count * 1.5, , 1) 'points.'
exit 0

greet: procedure expose greeting count
   parse arg who
   count = count + 1
   select
      when length(who) > 10 then say greeting', you with the long name!'
      when translate(who) = 'WORLD' then say greeting', world.'
      otherwise say greeting',' who || '!'
   end
   return

/* A label may also be the target of signal. */
error:
   say "failed on line" sigl": """ || sourceline(sigl) || """"
   exit 1
