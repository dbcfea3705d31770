// hello.mjs: the greeter as an ECMAScript module.
// In this comment, import and export are only words.
import { readFile } from 'node:fs/promises';
import * as path from "node:path";

export const DEFAULT_GREETING = 'Hello';
const SEPARATOR = /\s*,\s*/; // a slash after = opens a pattern

/**
 * Greets every name in a comma-separated list.
 * @param {string} list - names such as "Ann, Bob"
 */
export async function greetAll(list, greeting = DEFAULT_GREETING) {
  const names = list.split(SEPARATOR).filter(Boolean);
  return names.map((name) => `${greeting}, ${name}!`);  // the code in ${} is code
}

export default async function main() {
  const file = path.join(import.meta.dirname ?? '.', 'guests.txt');
  const text = await readFile(file, { encoding: 'utf8' }).catch(() => "Ann, Bob");
  for (const line of await greetAll(text)) {
    console.log(line);
  }
  return 0;
}

await main();
