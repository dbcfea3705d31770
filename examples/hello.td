//===- hello.td - The greeter's instructions ---------------*- tablegen -*-===//
// A line comment; in it, def and [{ open nothing.
/* A block comment,
   over lines. */
include "llvm/Target/Target.td"

#ifndef HELLO_TD
#define HELLO_TD

class Greeting<string name, bits<8> code> {
  string Name = name;
  bits<8> Code = code;
  int Volume = 0x10;
  list<string> Languages = ["en", "sv"];
  bit Loud = ?;
  field bits<32> Inst;
  let Inst{7-0} = code;
}

def Hello : Greeting<"hello", 0b00000001>;
def Hej : Greeting<"hej", 2> {
  let Volume = -3;
}

multiclass Pair<string base> {
  def _short : Greeting<base, 3>;
  def _long : Greeting<!strconcat(base, ", world"), 4>;
}
defm Howdy : Pair<"howdy">;

defvar Count = !add(1, 2);
foreach I = 0...3 in
  def Slot#I : Greeting<"slot" # I, !cast<bits<8>>(I)>;

def GreetPat : Pat<(greet i32:$who, (i32 imm:$times)),
                   (GREET $who, $times)>;

def IsLoud : PatLeaf<(imm), [{
  // C++ inside a code fragment; "quotes" and */ are its own.
  return N->getZExtValue() > 100;
}]>;

#endif // HELLO_TD
