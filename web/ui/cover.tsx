// A cover picture from the core's `zuno` scheme, or a tinted placeholder with the name's first
// letter (a note when there is no name) when there is no cover or its picture failed to load.
import { Music } from "lucide-react";
import { useMemo, useState } from "react";

import { cn } from "./cn";
import { coverTint, placeholderLetter, type CoverTint } from "./cover-tint";
import { coverUrlForPixels } from "./cover-url";

export type CoverBoxSize = "xs" | "sm" | "md" | "lg" | "xl" | "fill";

const pixelsOf: Record<CoverBoxSize, number> = { xs: 32, sm: 40, md: 64, lg: 160, xl: 320, fill: 256 };
const boxOf: Record<CoverBoxSize, string> = { xs: "size-8", sm: "size-10", md: "size-16", lg: "size-40", xl: "size-80", fill: "w-full" };
const tintOf: Record<CoverTint, string> = {
  primary: "bg-primary/25",
  info: "bg-info/25",
  success: "bg-success/25",
  warning: "bg-warning/25",
  destructive: "bg-destructive/25",
  accent: "bg-accent",
};

export interface CoverProps {
  hash: string | null | undefined;
  name?: string;
  size?: CoverBoxSize;
  shape?: "square" | "round";
  pixels?: number;
  alt?: string;
  className?: string;
  /** The width a filling box is drawn at, when the caller knows it: its letter is then sized
   * from it instead of by measuring the box. */
  fillWidth?: number;
  /** A stand-in while what the cover belongs to loads: the placeholder's box with no letter or
   * note, the same elements a placeholder with a letter has. */
  pending?: boolean;
}

const containerStyle = { containerType: "inline-size" } as const;
export function Cover({ hash, name = "", size = "md", shape = "square", pixels, alt = "", className, fillWidth, pending = false }: CoverProps) {
  // The hash whose picture failed: a different hash tries again.
  const [failed, setFailed] = useState<string | null>(null);
  // A box of fixed size (its side in rem is its pixels at 16 px a rem) sizes its letter in rem;
  // only a box that fills its parent at a width nobody gave measures itself as a size container,
  // which costs a style pass of its own whenever it is laid out.
  const fixed = size !== "fill" ? pixelsOf[size] / 16 : fillWidth !== undefined && fillWidth > 0 ? fillWidth / 16 : null;
  const letterSize = fixed === null ? "40cqw" : `${fixed * 0.4}rem`;
  // The same style object while the size stays, so a cover drawn again for another name has
  // only its letter written.
  const letterStyle = useMemo(() => ({ fontSize: letterSize, lineHeight: 1 }), [letterSize]);
  const url = !pending && hash && hash !== failed ? coverUrlForPixels(hash, pixels ?? pixelsOf[size]) : "";
  const box = cn("relative aspect-square shrink-0 overflow-hidden", boxOf[size], shape === "round" ? "rounded-full" : "rounded-md", className);

  if (url) {
    return (
      <div data-zuno="cover" data-state="image" className={box}>
        <img
          src={url}
          alt={alt}
          loading="lazy"
          decoding="async"
          draggable={false}
          crossOrigin="anonymous"
          onError={() => setFailed(hash ?? null)}
          // Placed over the box rather than in its flow: a picture in the flow at the box's full
          // height is a percentage height, which WebKit lays out again with every layout of the
          // screen around it (about 0.2 ms a cover, 20 ms for the Home screen's shelves).
          className="absolute inset-0 size-full object-cover"
        />
      </div>
    );
  }
  const letter = pending ? "" : placeholderLetter(name);
  const iconSize = fixed === null ? "33cqw" : `${fixed * 0.33}rem`;
  return (
    <div
      data-zuno="cover"
      data-state={pending ? "pending" : "placeholder"}
      data-tint={pending ? undefined : coverTint(name)}
      className={box}
      style={fixed === null ? containerStyle : undefined}
    >
      <div
        data-zuno-part="placeholder"
        role={alt ? "img" : undefined}
        aria-label={alt || undefined}
        aria-hidden={alt ? undefined : true}
        className={cn("flex size-full items-center justify-center font-semibold text-foreground/80", pending ? "bg-muted" : tintOf[coverTint(name)])}
      >
        {letter || pending ? <span style={letterStyle}>{letter}</span> : <Music style={{ width: iconSize, height: iconSize }} aria-hidden />}
      </div>
    </div>
  );
}
