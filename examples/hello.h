/* hello.h: what hello.c shares with anything else that greets people.
   Nothing here is a keyword: struct, static and const are only words. */
#ifndef HELLO_H
#define HELLO_H

#include <stddef.h>
#include <stdbool.h>

#define GREETING "Hello"  // the directive is one colour, its string included
#define GREETING_URL "http://example.org/*"  /* no comment opens in the string */
#define MAX_NAMES 16
#define SHOUT_MASK (0x20u | \
                    0x01u)

typedef struct {
  const char* name;   /* borrowed from argv, never freed */
  size_t length;
  bool shouted;
} greeting_t;

extern volatile unsigned long greeted_total;

/* A name wrapped in quotes is treated as shouted. */
static inline bool is_quote(char c) {
  return c == '"' || c == '\'' || c == L'`';
}

static inline double greeting_weight(size_t length) {
  return length > 0 ? 1.0 / (double)length : 0.5e1;
}

static inline bool is_full(size_t count) { return count >= MAX_NAMES; }

#endif  /* HELLO_H */
