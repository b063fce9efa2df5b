// The vinyl layout's record: the cover alone, a turning disc, or the disc peeking out of its
// sleeve. The disc turns once every 12 s with one CSS animation, paused while nothing plays and
// left out under reduced motion.
//
// Only the label's picture turns: the black disc, its shadow, its grooves, the label's black ring
// and the spindle hole look the same at every angle, so turning them draws nothing new, while the
// browser has to paint again every pixel a turning element covers (without a GPU, everything
// beneath and above it too). The picture is a plain square turning in a square box that clips
// what is painted again to the box; above it lies the disc, drawn once into a canvas with the
// label's ring and a clear round hole where the picture shows, so a step paints a rotated picture
// and copies pixels over it (its CSS grooves, shadow, ring and round clip until it is drawn). The
// turn moves in steps of 2 degrees, 15 a second, which is smooth at this slow pace and leaves the
// frames in between with nothing to paint.
import { useEffect, useState } from "react";

import type { TrackRowDto } from "../ipc/generated/wire-types";
import { usePrefersReducedMotion } from "../shortcuts/page-hooks";
import { cn } from "../ui/cn";
import { Cover } from "../ui/cover";
import { discFacePlacement, drawDiscFace, type DiscFacePlacement } from "./disc-face";
import type { DiscStyle } from "./now-playing-settings-store";

// One turn in 12 s, in 180 steps of 2 degrees (written whole for the stylesheet's class scan).
const turn = "animate-[now-playing-spin_12s_steps(180)_infinite]";

// Grooves: transparent up to 3 px, then a 5 % white line at 4 px, repeating.
const grooves = "repeating-radial-gradient(circle, transparent 0, transparent 3px, rgb(255 255 255 / 0.05) 3px, rgb(255 255 255 / 0.05) 4px)";

/** The disc's grooves and shadow and the label's ring round its hole, drawn into a canvas reaching
 * `discFaceMargin` past the disc on each side, on whole device pixels so that it is copied pixel
 * for pixel (drawn again when the disc's size or the window's changes); `onDrawn` says whether
 * they are there. */
function DiscFace({ disc, ring, onDrawn }: { disc: HTMLElement | null; ring: HTMLElement | null; onDrawn: (drawn: boolean) => void }) {
  const [canvas, setCanvas] = useState<HTMLCanvasElement | null>(null);
  const [placement, setPlacement] = useState<DiscFacePlacement | null>(null);
  useEffect(() => {
    if (!disc || !ring) return;
    const measure = () => {
      const { x, y, width } = disc.getBoundingClientRect();
      const label = ring.getBoundingClientRect();
      const next = discFacePlacement(x, y, width, globalThis.devicePixelRatio || 1, { x: label.x, y: label.y, width: label.width });
      setPlacement((last) => (last && JSON.stringify(last) === JSON.stringify(next) ? last : next));
    };
    measure();
    const observer = new ResizeObserver(measure);
    observer.observe(disc);
    window.addEventListener("resize", measure);
    return () => {
      observer.disconnect();
      window.removeEventListener("resize", measure);
    };
  }, [disc, ring]);
  useEffect(() => {
    if (!canvas || !placement || placement.diameter <= 0) return;
    onDrawn(drawDiscFace(canvas, placement, globalThis.devicePixelRatio || 1));
  }, [canvas, placement, onDrawn]);
  return (
    <canvas
      ref={setCanvas}
      aria-hidden="true"
      className="pointer-events-none absolute forced-colors:hidden"
      style={placement ? { left: placement.left, top: placement.top, width: placement.width, height: placement.height } : { display: "none" }}
    />
  );
}

function Disc({ track, playing, turning, className }: { track: TrackRowDto; playing: boolean; turning: boolean; className?: string }) {
  const [disc, setDisc] = useState<HTMLDivElement | null>(null);
  const [ring, setRing] = useState<HTMLDivElement | null>(null);
  const [faceDrawn, setFaceDrawn] = useState(false);
  return (
    <div
      ref={setDisc}
      data-zuno-part="disc"
      data-playing={playing ? "" : undefined}
      data-face={faceDrawn ? "drawn" : undefined}
      className={cn("aspect-square rounded-full", !faceDrawn && "bg-black shadow-2xl", className)}
      style={faceDrawn ? undefined : { backgroundImage: grooves }}
    >
      {/* A square box that clips the turning picture to itself; the ring and the round hole are
          the disc's canvas above it, once drawn (the ring's border keeps its room, clear). */}
      <div
        ref={setRing}
        className={cn(
          "absolute top-1/2 left-1/2 w-[38%] -translate-1/2 overflow-hidden border-4",
          faceDrawn ? "border-transparent forced-colors:rounded-full forced-colors:border-black" : "rounded-full border-black",
        )}
      >
        <div
          data-zuno-part="label"
          className={cn(turning && turn)}
          style={turning ? { animationPlayState: playing ? "running" : "paused" } : undefined}
        >
          {/* Square and unclipped: a clip turned with the picture is a slanted one, dear to paint
              at each step, and the picture fills its box (one that is not square is cut to it by
              its own element, as `object-cover` does). */}
          <Cover hash={track.coverHash} name={track.album || track.title} size="fill" pixels={256} className="overflow-visible rounded-none" />
        </div>
      </div>
      <DiscFace disc={disc} ring={ring} onDrawn={setFaceDrawn} />
      <div className="absolute top-1/2 left-1/2 size-[4%] -translate-1/2 rounded-full bg-background" />
    </div>
  );
}

export function VinylRecord({ track, discStyle, playing }: { track: TrackRowDto; discStyle: DiscStyle; playing: boolean }) {
  const reduceMotion = usePrefersReducedMotion();
  const name = track.album || track.title;
  if (discStyle === "cover_only") return <Cover hash={track.coverHash} name={name} size="fill" pixels={512} className="shadow-2xl" />;
  if (discStyle === "spinning") {
    return (
      <div data-zuno-part="record" className="relative aspect-square w-full">
        <Disc track={track} playing={playing} turning={!reduceMotion} className="relative size-full" />
      </div>
    );
  }
  return (
    <div data-zuno-part="record" className="relative aspect-square w-full">
      <Disc track={track} playing={playing} turning={false} className="absolute top-[6%] right-0 w-[88%]" />
      <div className="absolute top-[6%] left-0 w-[88%]">
        <Cover hash={track.coverHash} name={name} size="fill" pixels={512} className="shadow-2xl" />
      </div>
    </div>
  );
}
