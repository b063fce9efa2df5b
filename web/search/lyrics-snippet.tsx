// A lyrics hit's snippet: lyrics text in which the matched words sit between U+0001 and U+0002.
// The markers are dropped and the match is wrapped in a <mark>; every part is a text node, never
// markup, since lyrics come from files and online services.
const matchStart = "\u0001";
const matchEnd = "\u0002";

export interface SnippetPart {
  text: string;
  match: boolean;
}

/** The snippet cut at its markers; empty parts are left out, a match left open runs to the end. */
export function snippetParts(snippet: string): SnippetPart[] {
  const parts: SnippetPart[] = [];
  let match = false;
  let text = "";
  const flush = () => {
    if (text !== "") parts.push({ text, match });
    text = "";
  };
  for (const character of snippet) {
    if (character === matchStart || character === matchEnd) {
      flush();
      match = character === matchStart;
    } else {
      text += character;
    }
  }
  flush();
  return parts;
}

export function LyricsSnippet({ snippet }: { snippet: string }) {
  return (
    <>
      {snippetParts(snippet).map((part, index) =>
        part.match ? (
          <mark key={index} data-zuno-part="match" className="rounded-sm bg-primary/20 px-0.5 text-foreground">
            {part.text}
          </mark>
        ) : (
          part.text
        ),
      )}
    </>
  );
}
