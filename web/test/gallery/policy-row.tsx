// What the page's own code meets under the program's policy: code from strings and network
// requests are refused (a library that needs either fails here before it reaches the program).
import { useEffect, useState } from "react";

async function attempt(run: () => unknown): Promise<string> {
  try {
    await run();
    return "ran";
  } catch {
    return "refused";
  }
}

async function probe(): Promise<string> {
  return JSON.stringify({
    // eslint-disable-next-line no-eval -- the policy under test must refuse this
    eval: await attempt(() => (0, eval)("1")),
    fetch: await attempt(() => fetch("/index.html")),
  });
}

export function PolicyRow() {
  const [outcomes, setOutcomes] = useState("waiting");
  useEffect(() => {
    void probe().then(setOutcomes);
  }, []);
  return (
    <output data-zuno="app-info" id="outcomes">
      {outcomes}
    </output>
  );
}
