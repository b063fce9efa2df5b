// The loading picture of a tile grid: placeholder cards (a square and two lines each) in as many
// columns of at least `minColumnWidth` as fit. With a label it is a busy status of its own;
// without one it draws inside a status that its screen already announces.
import { Skeleton } from "./skeleton";

export interface GridSkeletonProps {
  label?: string;
  count?: number;
  minColumnWidth?: number;
  /** Round pictures (artists) in place of square covers. */
  shape?: "square" | "round";
}

export function GridSkeleton({ label, count = 12, minColumnWidth = 160, shape = "square" }: GridSkeletonProps) {
  const status = label === undefined ? {} : { role: "status", "aria-busy": true, "aria-label": label, "data-zuno-part": "skeleton" };
  return (
    <div {...status} className="grid gap-4 p-4" style={{ gridTemplateColumns: `repeat(auto-fill, minmax(${minColumnWidth}px, 1fr))` }}>
      {Array.from({ length: count }, (_, card) => (
        <div key={card} className="flex flex-col gap-2">
          <Skeleton shape={shape === "round" ? "circle" : "rectangle"} className="aspect-square w-full" />
          <Skeleton height={12} className="w-3/4" />
          <Skeleton height={10} className="w-1/2" />
        </div>
      ))}
    </div>
  );
}
