"""Greets each name given on the command line.

Inside this docstring, def, return and # are plain text, and so is 'quoted'.
"""

import sys
from dataclasses import dataclass

MAX_NAMES = 16
DEFAULT_GREETING = "Hello, {}!"  # the {} is filled in per guest
WARMTH = 0.75
QUOTES = ('"""', "'''")  # three quotes in one-line strings open nothing


@dataclass
class Guest:
    name: str
    visits: int = 0

    def greet(self, pattern=DEFAULT_GREETING):
        """Counts the visit; returns the greeting and its warmth."""
        # Shouted names (ending in '!') get a warmer welcome.
        self.visits += 1
        warm = WARMTH * 1.5e0 if self.name.endswith("!") else WARMTH
        return pattern.format(self.name), warm


def main(argv):
    if len(argv) < 2:
        print("usage: hello.py NAME... (while and for are only words here)", file=sys.stderr)
        return 2
    guests = [Guest(n) for n in argv[1:MAX_NAMES + 1]]
    colour = "#ffcc00"  # a hash inside a string is not a comment
    for guest in guests:
        text, warmth = guest.greet()
        print(f"{text} ({warmth:.2f})", r'raw\n stays', colour, b'\x00'.hex())
    total = sum(g.visits for g in guests) or None
    print(hex(0xFF), 0o17, 0b1010, 1_000_000, .5, 2j, total is not None)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
