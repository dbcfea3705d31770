%% Definitions shared by the hello modules.
-define(GREETING, "Hello").
-define(DEFAULT_PORT, 4040).

-record(user, {name :: binary(),
               age = 0 :: non_neg_integer(),
               role = guest :: guest | admin}).

-type user() :: #user{}.
