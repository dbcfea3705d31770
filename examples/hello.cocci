// hello.cocci: semantic patches for the greeter's sources.
/* A block comment,
   over lines. */

// A rule: its metavariables between @@ lines, then the change.
@@
expression E;
identifier f;
@@
- greet_old(E)
+ greet(E, GREET_POLITE)

// A named rule with a regular-expression constraint.
@ loud depends on !quiet @
identifier fn =~ "^shout_";
expression list args;
type T;
@@
T fn(...) {
  <...
- printf("HELLO %s\n", args);
+ greet_loud(args);
  ...>
}

// Disjunctions: in the first column, or written \( \| \) inside a line.
@@
expression P;
statement S;
@@
(
- if (P == NULL) S
+ if (!P) S
|
- if (NULL == P) S
+ if (!P) S
)

@@
identifier x;
@@
  x = \( greet_alloc \| greet_calloc \)(...);
  ... when != x
* free(x);

@script:python depends on loud@
fn << loud.fn;
@@
print("shouting in", fn)
