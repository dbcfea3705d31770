(* An ocamllex lexer: OCaml in braces around its rules. *)
{
  open Parser
  exception Error of string
}

let digit = ['0'-'9']
let ident = ['a'-'z' '_'] ['a'-'z' 'A'-'Z' '0'-'9' '_']*

rule token = parse
  | [' ' '\t' '\n']  { token lexbuf }
  | "(*"             { comment lexbuf; token lexbuf }
  | digit+ as n      { INT (int_of_string n) }
  | ident as id      { IDENT id }
  | '+'              { PLUS }
  | '"'              { STRING (string (Buffer.create 16) lexbuf) }
  | eof              { EOF }
  | _ as c           { raise (Error (Printf.sprintf "unexpected %C" c)) }

and comment = parse
  | "*)" { () }
  | _    { comment lexbuf }
