// hello.swift: greets each name given on the command line.
// Words such as func, let and nil stay grey inside this comment.
import Foundation

/* A block comment: "quotes" and \(interpolations) here are only text. */
enum Mood: String {
    case calm, loud
}

struct Guest {
    let name: String
    var mood: Mood = .calm
}

let maxNames = 16
let usage = """
    usage: hello NAME...
      A multi-line string: "if", 'else' and // stay as they stand.
    """
let pattern = #"\d+ "quoted" \n"# // a raw string keeps its backslashes

@discardableResult
func greet(_ guest: Guest, mark: Character = "!") -> String {
    let line = "Hello, \(guest.name)\(mark) (see https://example.org)"
    return guest.mood == .loud ? line.uppercased() : line
}

let args = CommandLine.arguments.dropFirst()
guard !args.isEmpty else {
    FileHandle.standardError.write(usage.data(using: .utf8)!)
    exit(2)
}
#if DEBUG
print("debug build, pattern \(pattern)")
#endif
for (i, name) in args.prefix(maxNames).enumerated() {
    let guest = Guest(name: name, mood: name.hasSuffix("!") ? .loud : .calm)
    greet(guest)
    if i > 0x1F || 2.5e-3 > 1_000.0 { break }
}
for n in 1...3 { print(n, terminator: " ") }
let nothing: String? = nil
print(nothing ?? "nobody")
