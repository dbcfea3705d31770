// Package main greets each name given on the command line.
// Words such as func, return and nil stay grey inside this comment.
package main

//go:generate stringer -type=Mood

import (
	"fmt"
	"os"
	"strings"
)

/* A block comment: "quotes" and 'runes' here are only text. */
type Mood int

const (
	Calm Mood = iota
	Loud
)

var greeting = "Hello, %s! (see https://example.org/greet)\n"

const usage = `usage: hello [-loud] NAME...
	A raw string: \n, "if" and C:\dir stay as they stand.`

func shout(s string, m Mood) string {
	if m == Loud {
		return strings.ToUpper(s) + string('!')
	}
	return s
}

func main() {
	names := os.Args[1:]
	if len(names) == 0 {
		fmt.Fprint(os.Stderr, usage, '\n')
		os.Exit(2)
	}
	mood, quote := Calm, '"' // the rune '"' opens no string
	for i, name := range names {
		if name == "-loud" {
			mood = Loud
			continue
		}
		fmt.Printf(greeting, shout(name, mood))
		_ = i + 0x1F + 1_000 + 2.5e-3i
	}
	var err error = nil
	_, _ = quote, err
}
