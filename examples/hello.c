/* hello.c: greets each name given on the command line.
   Words such as return, int and while stay grey inside this comment. */
#include <stdio.h>
#include <stdlib.h>
#include "hello.h"

#define SQUARE(x) \
  ((x) * (x))

static const double RATIO = 3.25e-2;  // keywords like static are grey here too
static unsigned long mask = 0x1Fu | 0b1010UL;
static float half = .5f;
volatile unsigned long greeted_total = 0;

enum colour { COLOUR_RED, COLOUR_GREEN = 1'000 };

// A "quoted" word here opens no string; in a string, /* and // open no comment.
static const char* const FILTER = "*Test:*Test/*";
static const char* const HOME = "http://example.org/hello";  // a comment again
static int shown = 1; /* a lone " in here */ static const char* const END = "end";
static const char* const HELP = "usage: hello NAME...\n\
  greets each NAME in turn\n";

#if 0
#error "never compiled, so the whole block is grey"
#endif

int main(int argc, char** argv) {
  greeting_t list[MAX_NAMES];
  int count = 0;
  for (int i = 1; i < argc && count < MAX_NAMES; ++i) {
    list[count].name = argv[i];
    list[count].length = 0;
    while (argv[i][list[count].length] != '\0') ++list[count].length;
    list[count].shouted = is_quote(argv[i][0]);
    ++count;
  }
  if (count == 0) {
    fputs("usage: hello NAME... (while and return are just words here)\n", stderr);
    return EXIT_FAILURE;
  }
  for (int i = 0; i < count; ++i) {
    char sep = i + 1 < count ? ',' : '\n';
    printf("%s, \"%s\"%c", GREETING, list[i].name, sep);
    greeted_total += list[i].shouted ? SHOUT_MASK : 1;
  }
  printf("%d %f %lu %g\n", SQUARE(count), RATIO, mask, (double)half);
  return sizeof(L'x') > 0 ? 0 : 1;
}
