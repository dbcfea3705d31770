// hello.js: greets each name given on the command line.
// Words such as function, return and null stay grey inside this comment.
'use strict';

const fs = require('fs');

/* A block comment: "quotes", `ticks` and /slashes/ here are only text. */
const MAX_NAMES = 16;
const QUOTE = /["']/g; // the " in this pattern opens no string
const homepage = 'https://example.org/greet'; // a URL is no comment
const glob = "src/*/*.js"; // "/*" in a string opens no comment
const label = String(/* after a bracket */ MAX_NAMES) + ` of ${MAX_NAMES + 1} names`;

class Greeter {
  constructor(greeting = "Hello") {
    this.greeting = greeting;
    this.count = 0;
  }

  greet(name, loud = false) {
    const line = `${this.greeting}, ${name}!
  (if, else and while are just text here)`;
    this.count += 1;
    return loud ? line.toUpperCase() : line.replace(QUOTE, '');
  }
}

function main(args) {
  if (args.length === 0) {
    console.error("usage: node hello.js NAME...");
    return 2;
  }
  const greeter = new Greeter();
  for (const name of args.slice(0, MAX_NAMES)) {
    console.log(greeter.greet(name, name.endsWith('!')));
  }
  const half = greeter.count / 2 / 1.5e0; // two divisions, no pattern
  const files = "src /*.js"; // a blank before /* in a string opens no comment either
  const big = 0x1F + 1_000n + .5;
  if (fs.existsSync(homepage) === undefined) return null;
  return half > big ? 0 : 1;
}

process.exitCode = main(process.argv.slice(2));
