// A greeting, and the corners of F#'s syntax.
namespace Hello

open System
open System.Text.RegularExpressions

/// Doc comments start with three slashes.
[<RequireQualifiedAccess>]
type Shape =
    | Circle of radius: float
    | Rect of width: float * height: float

(* Block comments (* nest *) but the rules end one at its first close. *)
module Geometry =
    [<Literal>]
    let Pi = 3.14159

    let area shape =
        match shape with
        | Shape.Circle r -> Pi * r * r
        | Shape.Rect (w, h) -> w * h

    let inline twice (f: 'T -> 'T) x = f (f x)

type Greeter(name: string) =
    let mutable count = 0
    member _.Name = name
    member this.Greet(?who: string) =
        count <- count + 1
        let who = defaultArg who "world"
        $"Hello, {who}! (from {this.Name}, {count} times), see https://example.com"
    override _.ToString() = sprintf "Greeter %s" name

module Program =
#if DEBUG
    let verbose = true
#else
    let verbose = false
#endif

    let path = @"C:\temp\new"
    let json = """{"name": "tinct", "note": "(* not a comment *)"}"""
    let chars = [ 'a'; '\n'; '"' ]
    let numbers = [ 42; 0x1F; 0b101; 1_000 ]
    let others = (1.5e3, 2.5f, 10L, 255uy, 9.99m)
    let mul = (*) 6 7
    let pattern = Regex(@"^\d+$")

    let fetch (url: string) =
        async {
            do! Async.Sleep 10
            let! text = async { return url.ToUpper() }
            return text
        }

    [<EntryPoint>]
    let main argv =
        let g = Greeter("fsharp")
        printfn "%s %b" (g.Greet()) verbose
        if argv.Length > 0 && not (isNull argv.[0]) then 0 else 1
