// A playlist's cover: a placeholder with the playlist icon, the first item's cover, or a 2 x 2
// mosaic of the first four, drawn by the shared cover element.
import { ListMusic } from "lucide-react";

import { cn } from "../ui/cn";
import { Cover, type CoverBoxSize } from "../ui/cover";
import type { PlaylistDto } from "../ipc/generated/wire-types";
import { coverTiles } from "./playlist-cover-tiles";

const boxOf: Record<CoverBoxSize, string> = { xs: "size-8", sm: "size-10", md: "size-16", lg: "size-40", xl: "size-80", fill: "w-full" };

export interface PlaylistCoverProps {
  playlist: Pick<PlaylistDto, "name" | "coverHashes">;
  size?: CoverBoxSize;
  /** The size the pictures are asked for. */
  pixels?: number;
  className?: string;
}

export function PlaylistCover({ playlist, size = "md", pixels = 64, className }: PlaylistCoverProps) {
  const tiles = coverTiles(playlist.coverHashes, pixels);
  const box = cn("relative aspect-square shrink-0 overflow-hidden rounded-md", boxOf[size], className);
  if (tiles.kind === "single") {
    return (
      <div data-zuno="playlist-cover" data-state="single" className={box}>
        <Cover hash={tiles.hash} name={playlist.name} size="fill" pixels={tiles.pixels} className="size-full rounded-none" />
      </div>
    );
  }
  if (tiles.kind === "grid") {
    return (
      <div data-zuno="playlist-cover" data-state="grid" className={cn(box, "grid grid-cols-2 grid-rows-2")}>
        {tiles.tiles.map((tile, index) => (
          <Cover key={`${index}-${tile.hash}`} hash={tile.hash} name={playlist.name} size="fill" pixels={tile.pixels} className="size-full rounded-none" />
        ))}
      </div>
    );
  }
  return (
    <div data-zuno="playlist-cover" data-state="placeholder" className={cn(box, "flex items-center justify-center bg-muted text-muted-foreground")}>
      <ListMusic data-zuno-part="icon" className="size-1/2" aria-hidden />
    </div>
  );
}
