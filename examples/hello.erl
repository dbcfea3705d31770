%%% A greeting, and the corners of Erlang's syntax.
%%% @doc Comments start with a percent sign.
-module(hello).
-behaviour(gen_server).

-include("hello.hrl").
-export([start_link/0, greet/1, area/1]).
-export([init/1, handle_call/3, handle_cast/2]).

-define(SERVER, ?MODULE).
-record(state, {count = 0 :: non_neg_integer(), name = "world"}).

-type shape() :: {circle, float()} | {rect, float(), float()}.
-spec area(shape()) -> float().

start_link() ->
    gen_server:start_link({local, ?SERVER}, ?MODULE, [], []).

greet(Name) when is_list(Name) ->
    io:format("Hello, ~s! (100% sure)~n", [Name]);  % a comment after code
greet(Name) ->
    greet(binary_to_list(Name)).

area({circle, R}) -> math:pi() * R * R;
area({rect, W, H}) -> W * H.

init([]) ->
    {ok, #state{}}.

handle_call(count, _From, #state{count = N} = State) ->
    {reply, N, State#state{count = N + 1}};
handle_call({'EXIT', _Pid, Reason}, _From, State) ->
    {stop, Reason, State}.

handle_cast(_Msg, State) ->
    {noreply, State}.

%% Characters, bases and binaries.
samples() ->
    Chars = [$a, $%, $", $\n],
    Numbers = [42, 16#FF, 2#1010, 1.5e3],
    <<Len:16, Rest/binary>> = <<0, 3, "abc">>,
    case lists:sum(Numbers) of
        N when N > 100 andalso Len =:= 3 -> {ok, Chars, Rest};
        _ -> error
    end.

safe_div(A, B) ->
    try A div B of
        Q -> {ok, Q}
    catch
        error:badarith -> {error, "division by zero"}
    after
        ok
    end.

-ifdef(TEST).
-include_lib("eunit/include/eunit.hrl").
area_test() -> ?assertEqual(6, area({rect, 2, 3})).
-endif.
