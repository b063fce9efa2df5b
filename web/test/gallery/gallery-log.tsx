// A visible log for the gallery's scenarios: what the controls reported, one line each.
import { useCallback, useState } from "react";

export function useGalleryLog(): [string[], (line: string) => void] {
  const [lines, setLines] = useState<string[]>([]);
  const add = useCallback((line: string) => setLines((previous) => [...previous, line]), []);
  return [lines, add];
}

export function GalleryLog({ lines }: { lines: string[] }) {
  return (
    <ol id="log">
      {lines.map((line, index) => (
        <li key={index}>{line}</li>
      ))}
    </ol>
  );
}
