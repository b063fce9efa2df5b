// Seven placeholder bars of varied widths while lyrics load.
import { Skeleton } from "../ui/skeleton";

const widths = ["75%", "50%", "100%", "66%", "83%", "33%", "40%"];

export function LyricsPlaceholder({ className }: { className?: string }) {
  return (
    <div className={className ?? "flex flex-col gap-3 p-4"}>
      {widths.map((width, index) => (
        <Skeleton key={index} shape="text" width={width} />
      ))}
    </div>
  );
}
