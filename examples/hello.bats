#!/usr/bin/env bats
# hello.bats: bats test files are bash with @test blocks; each test's name
# is a string, and its body is shell.

setup() {
  TMP=$(mktemp -d)
  export HELLO_HOME=$TMP
}

teardown() {
  rm -rf "$TMP"
}

@test "greets the name it is given" {
  run ./hello.sh world
  [ "$status" -eq 0 ]
  [ "$output" = "Hello, world!" ]
}

@test "without a name it prints usage and fails" {
  run ./hello.sh
  [ "$status" -eq 2 ]
  [[ $output == *usage* ]]
}

@test "--shout shouts" {
  run ./hello.sh --shout bob
  [ "${lines[0]}" = 'HELLO, BOB!' ]
}

@test "a card is written to a file" {
  skip "don't run this on read-only trees"
  run ./hello.sh -q alice
  [ -f "$TMP/hello-alice.txt" ]
}
