(** The interface of the hello module. *)

type shape =
  | Circle of float
  | Rect of float * float

type 'a tree = Leaf | Node of 'a tree * 'a * 'a tree

exception Not_found_in of string

val greet : ?who:string -> unit -> string
(** [greet ~who ()] says hello to [who]. *)

val area : shape -> float
val size : 'a tree -> int
