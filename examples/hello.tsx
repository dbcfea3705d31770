// hello.tsx: a typed greeting component.
// In this comment, <Props> and return are only text.
import { useState, type ReactNode } from "react";

interface Props {
  name: string;
  loud?: boolean;
  children?: ReactNode;
}

const MAX_LENGTH = 40;

export function Greeting({ name, loud = false, children }: Props) {
  const [count, setCount] = useState<number>(0);
  const text: string = loud ? name.toUpperCase() : name.slice(0, MAX_LENGTH);
  return (
    <div className="greeting" onClick={() => setCount(count + 1)}>
      {/* braces and all: if, else and type stay grey */}
      <span title={`greeted ${count} times`}>{text}</span>
      {children}
    </div>
  );
}

export default Greeting;
