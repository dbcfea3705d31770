#!/usr/bin/env escript
%% -*- erlang -*-
%%! -smp enable -sname hello
%% An escript: an Erlang module run as a script.

main([Name]) ->
    io:format("Hello, ~s!~n", [Name]);
main(_) ->
    usage().

usage() ->
    io:format("usage: hello NAME~n"),
    halt(1).
