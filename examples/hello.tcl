#!/usr/bin/env tclsh
# hello.tcl: greets each name given on the command line.
# A # opens a comment only where a command may begin; don't worry about
# the apostrophe here.

package require Tcl 8.6
namespace eval ::hello {
    variable greeting "Hello"
    variable count 0
}

proc ::hello::greet {name {shout 0}} {
    variable greeting
    variable count
    incr count
    set text "$greeting, [string totitle $name]!"   ;# a comment after a ;
    if {$shout} {
        set text [string toupper $text]
    } elseif {$count > 10} {
        return -code error "too many: $count"
    } else {
        # a comment inside a body
    }
    puts $text
    return $text
}

# Quotes span lines and hold [substitutions] and escapes: \" and \$.
set banner "Greeting people
since [clock format [clock seconds] -format %Y]: \"$::argv0\" costs \$0"

set names [lrange $argv 0 end]
if {[llength $names] == 0} {
    puts stderr "usage: hello.tcl NAME..."
    exit 2
}
foreach name $names {
    if {[catch {::hello::greet $name} result]} {
        puts stderr "failed: $result"
    }
}
dict set stats greeted $::hello::count
puts "done: ${::hello::count} of [llength $names] (0x1F = 31, 2.5e3 = 2500)"
while {0} { break }
