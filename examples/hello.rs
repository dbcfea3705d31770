//! hello.rs: greets each name given on the command line.
//! Words such as fn, let and match stay grey inside this comment.

use std::env;
use std::fmt;

/* A block comment: "quotes" and 'c' here are only text. */
const MAX_NAMES: usize = 16;

#[derive(Debug, Clone, Copy, PartialEq)]
enum Mood {
    Calm,
    Loud,
}

struct Greeting<'a> {
    name: &'a str,
    mood: Mood,
}

impl fmt::Display for Greeting<'_> {
    fn fmt(&self, f: &mut fmt::Formatter) -> fmt::Result {
        let mark = if self.mood == Mood::Loud { '!' } else { '.' };
        write!(f, "Hello, {}{} (if, else: just text)", self.name, mark)
    }
}

fn main() {
    let usage = r#"usage: hello [--loud] NAME...
    a raw string: "quotes", \n and // stay as they stand"#;
    let names: Vec<String> = env::args().skip(1).collect();
    if names.is_empty() {
        eprintln!("{}", usage);
        std::process::exit(2);
    }
    let quote = '"'; // the character '"' opens no string
    let mut mood = Mood::Calm;
    for (i, name) in names.iter().enumerate().take(MAX_NAMES) {
        match name.as_str() {
            "--loud" => mood = Mood::Loud,
            _ => println!("{}", Greeting { name, mood }),
        }
        let _ = (i as u64) + 0x1F_u64 + 1_000 + (2.5e-3_f64 as u64);
    }
    let bytes = b"raw\x00bytes";
    let _: Option<char> = Some(quote).or(None);
    let _ = (bytes.len(), 0..10, b'\n', "http://example.org");
}
