(* A greeting, and the corners of OCaml's syntax.
   (* Comments nest *) but the rules end one at its first close. *)

open Printf
module SMap = Map.Make (String)

(** Documentation comments start with two stars. *)
type shape =
  | Circle of float
  | Rect of float * float
[@@deriving show]

type 'a tree = Leaf | Node of 'a tree * 'a * 'a tree

exception Not_found_in of string

let greet ?(who = "world") () = sprintf "Hello, %s! (* not a comment *)" who

let area = function
  | Circle r -> Float.pi *. r *. r
  | Rect (w, h) -> w *. h

let rec size = function
  | Leaf -> 0
  | Node (l, _, r) -> size l + 1 + size r

let escape = function
  | '"' -> "\\\""
  | '\'' -> "\\'"
  | '\n' -> "\\n"
  | c -> String.make 1 c

let numbers = [ 42; 0x1F; 0o17; 0b101; 1_000 ]
let floats = [ 1.5e3; 2.; 0.25 ]
let raw = {|raw "text" with \ backslashes|}
let tagged = {sql|SELECT * FROM t|sql}
let mul = ( * ) 6 7

module type STACK = sig
  type 'a t
  val push : 'a -> 'a t -> 'a t
end

let () =
  let counts = SMap.(empty |> add "a" 1 |> add "b" 2) in
  SMap.iter (fun k v -> printf "%s=%d\n" k v) counts;
  if List.length numbers > 3 && not false then print_endline (greet ())
  else begin
    try raise (Not_found_in "tree") with Not_found_in s -> prerr_endline s
  end;
  for i = 1 to 3 do ignore (area (Circle (float_of_int i))) done
