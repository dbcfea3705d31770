// Hello.cs: greets each name given on the command line.
// Words such as class, return and null stay grey inside this comment.
#nullable enable
using System;
using System.Collections.Generic;

namespace Example.Hello;

/* A block comment: "quotes" and 'c' here are only text. */
public enum Mood { Calm, Loud }

public record Guest(string Name, Mood Mood);

public static class Program
{
    private const int MaxNames = 16;
    private const string Usage = """
        usage: hello NAME...
          A raw string: "if", \n and // stay as they stand.
        """;

    public static int Main(string[] args)
    {
        if (args.Length == 0)
        {
            Console.Error.Write(Usage);
            return 2;
        }
        var guests = new List<Guest>();
        foreach (string arg in args)
        {
            if (guests.Count >= MaxNames) break;
            guests.Add(new Guest(arg, arg.EndsWith('!') ? Mood.Loud : Mood.Calm));
        }
        char quote = '"'; // the character '"' opens no string
        string path = @"C:\guests\""list"".txt";
#if DEBUG
        Console.WriteLine($"reading {path}, see https://example.org");
#endif
        foreach (var g in guests)
        {
            Console.WriteLine($"Hello, {g.Name}{quote} ({g.Mood})");
        }
        double total = 0x1F + 1_000 + 2.5e-3d;
        return total > 0 ? 0 : 1;
    }
}
