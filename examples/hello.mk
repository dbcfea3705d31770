# hello.mk: rules that build and run the greeter, for inclusion in a Makefile.
# In a comment, $(CC) and all: are only text; so is "quoting".
CC ?= cc
CFLAGS += -O2 -Wall -DGREETING='"Hello"'
PREFIX := /usr/local
SOURCES := $(wildcard src/*.c) hello.c
OBJECTS = $(patsubst %.c,build/%.o,$(SOURCES))
NAMES ::= Ann Bob Eve

TIMEOUT = 30

ifeq ($(DEBUG),1)
  CFLAGS += -g -O0
else # a comment after a directive
  CFLAGS += -DNDEBUG
endif

ifndef CC
  $(error The '$(CC)' compiler is not set; don't build without one)
endif

-include local.mk
export PREFIX

.PHONY: all run install clean

all: hello

hello: $(OBJECTS)
	$(CC) $(CFLAGS) -o $@ $^

build/%.o: %.c hello.h
	@mkdir -p $(dir $@)
	$(CC) $(CFLAGS) -c -o $@ $<

run: hello
	@# the recipe's own comment
	@for name in $(NAMES); do ./hello "$$name"; done  # a shell loop
	if [ -d "$(PREFIX)" ]; then echo "greeted in \
	  $(PREFIX)"; fi

install: hello
	install -m 0755 hello ${PREFIX}/bin/hello

clean:
	rm -rf build hello
	@echo 'cleaned: all: and $(CC) here are only text'
