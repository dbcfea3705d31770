// Hello.java: greets each name given on the command line.
// Words such as class, return and null stay grey inside this comment.
package org.example.hello;

import java.util.ArrayList;
import java.util.List;

/**
 * A hall that greets its guests. In this comment "quotes" are only text.
 */
public final class Hello {
    private static final int MAX_NAMES = 16;
    private static final char SEPARATOR = ',';
    private static final String USAGE = """
        usage: java Hello NAME...
          A text block: "if", 'else' and // stay as they stand.
        """;

    enum Mood { CALM, LOUD }

    record Guest(String name, Mood mood) {}

    @FunctionalInterface
    interface Greeter {
        String greet(Guest guest);
    }

    public static void main(String[] args) {
        if (args.length == 0) {
            System.err.print(USAGE);
            System.exit(2);
        }
        List<Guest> guests = new ArrayList<>();
        for (String arg : args) {
            if (guests.size() >= MAX_NAMES) break;
            guests.add(new Guest(arg, arg.endsWith("!") ? Mood.LOUD : Mood.CALM));
        }
        char quote = '"'; // the character '"' opens no string
        Greeter greeter = g -> "Hello, " + g.name() + quote;
        long total = 0x1FL + 1_000 + (long) 2.5e-3d;
        for (Guest g : guests) {
            System.out.println(greeter.greet(g) + SEPARATOR + total);
        }
        Object nothing = null;
        assert nothing == null : "see https://example.org/hello";
    }
}
