// hello.jsx: the greeter as a React component.
// Here return and const are only words; so are <b>tags</b>.
import React, { useState } from "react";

const MAX_NAMES = 16;

export function Greeting({ name, loud = false }) {
  const text = loud ? name.toUpperCase() : name;
  return (
    <p className="greeting" data-loud={loud}>
      hello, <strong>{text}</strong>!
    </p>
  );
}

export default function GuestList({ names }) {
  const [loud, setLoud] = useState(false);
  return (
    <section>
      <button onClick={() => setLoud(!loud)}>{loud ? "Softer" : "Louder"}</button>
      {names.slice(0, MAX_NAMES).map((n) => (
        <Greeting key={n} name={n} loud={loud} />
      ))}
      {/* a comment in braces: if and while stay grey */}
    </section>
  );
}
