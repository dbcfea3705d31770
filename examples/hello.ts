// hello.ts: greets each name given on the command line.
// Words such as interface, type and return stay grey inside this comment.
import { readFileSync } from "node:fs";

/* A block comment: "quotes" and `ticks` here are only text. */
export enum Mood {
  Calm = "calm",
  Loud = 'loud',
}

interface Guest {
  readonly name: string;
  visits?: number;
  mood: Mood;
}

type Greeting<T extends Guest = Guest> = (guest: T) => string;

const MAX_GUESTS = 16;
const NAME = /^[A-Z][a-z']*$/u; // the ' in this pattern opens no string

function sealed(target: Function): void {
  Object.seal(target);
}

@sealed
class Hall {
  private guests: Guest[] = [];

  admit(name: string, mood: Mood = Mood.Calm): boolean {
    if (!NAME.test(name) || this.guests.length >= MAX_GUESTS) return false;
    this.guests.push({ name, visits: 0, mood });
    return true;
  }

  greetAll(greet: Greeting): string[] {
    return this.guests.map((g) => greet(g));
  }
}

const hall = new Hall();
const names: unknown = JSON.parse(readFileSync("guests.json", "utf8")) as string[];
for (const name of names as string[]) hall.admit(name);
const hello: Greeting = (g) => `Hello, ${g.name} (${g.mood ?? "calm"})!`;
console.log(hall.greetAll(hello).join("\n"), 0x1F, 1e3, null);
