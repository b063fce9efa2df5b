// The command palette over two providers of the row's own: one that answers letters, one that
// throws for "boom", with a field to open it from and a log of what ran.
import { useEffect } from "react";

import { CommandPalette } from "../../palette/command-palette";
import { registerPaletteProvider, type PaletteProvider } from "../../palette/palette-providers";
import { ShortcutDispatcher } from "../../shortcuts/shortcut-dispatcher";
import { GalleryLog, useGalleryLog } from "./gallery-log";

const letters = ["Alpha", "Beta", "Gamma"];

function providers(log: (line: string) => void): PaletteProvider[] {
  return [
    {
      id: "letters",
      groupLabel: "components.command_palette.group_search",
      order: 1,
      getItems: (query) =>
        letters.filter((name) => query === "boom" || name.toLowerCase().includes(query.toLowerCase())).map((name) => ({ id: name, label: name, run: () => log(`ran ${name}`) })),
    },
    {
      id: "throws",
      groupLabel: "components.command_palette.group_tracks",
      order: 2,
      getItems: (query) => {
        if (query === "boom") throw new Error("the provider failed");
        return query.startsWith("s") ? [{ id: "song", label: `Song for ${query}`, run: () => log("ran song") }] : [];
      },
    },
  ];
}

export function PaletteRow() {
  const [lines, log] = useGalleryLog();
  useEffect(() => {
    const stops = providers(log).map(registerPaletteProvider);
    return () => stops.forEach((stop) => stop());
  }, [log]);
  return (
    <div>
      <input id="field" aria-label="A field" />
      <ShortcutDispatcher />
      <CommandPalette />
      <GalleryLog lines={lines} />
    </div>
  );
}
