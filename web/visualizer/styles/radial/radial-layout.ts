// How many rays the radial style draws and which band group each ray shows.

/** N = round(clamp(bars, 8, 128)). */
export function radialBarCount(bars: number): number {
  return Math.round(Math.min(128, Math.max(8, bars)));
}

/** Half the rays, rounded up: the two sides mirror each other. */
export function radialGroupCount(bars: number): number {
  return Math.ceil(bars / 2);
}

/** The lowest band at the bottom (ray 0), the highest at the top, mirrored left and right. */
export function radialBarGroup(index: number, bars: number): number {
  const groups = radialGroupCount(bars);
  return Math.min(groups - 1, Math.floor((1 - Math.abs((2 * index) / bars - 1)) * groups));
}

/** Ray `index`'s angle: ray 0 points straight down at rotation 0. */
export function radialBarAngle(index: number, bars: number, rotation: number): number {
  return rotation + (index / bars) * 2 * Math.PI + Math.PI / 2;
}
