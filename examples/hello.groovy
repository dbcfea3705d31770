#!/usr/bin/env groovy
/*
 * A greeting, and the corners of Groovy's syntax.
 */
package example

import groovy.transform.CompileStatic
import java.util.regex.Pattern

/** Groovydoc is a block comment. */
@CompileStatic
class Greeter {
    static final Pattern VERSION = ~/(\d+)\.(\d+)/
    String name = 'world'
    int count = 0

    String greet(String who = name) {
        count++
        return "Hello, ${who}! See https://example.com"
    }

    def describe() {
        def text = """\
            Name: $name
            Greeted: ${count} times, "so far"
        """.stripIndent()
        return text
    }
}

def g = new Greeter(name: 'Groovy')
println g.greet()
def nums = [42, 0x1F, 10L, 1.5e3, 2.5G]
def half = nums.sum() / 2       // a slash that divides
def matched = '1.2' ==~ /\d+\.\d+/
def path = $/C:\temp\new/$
def map = [name: 'tinct', 'quoted key': true, none: null]
def c = 'x' as char
for (i in 0..<3) {
    if (i == 1) continue
    println "i=$i"
}
try {
    assert map.name instanceof String
} catch (AssertionError e) {
    System.err.println("failed: ${e.message}")
} finally {
    println 'done'
}
