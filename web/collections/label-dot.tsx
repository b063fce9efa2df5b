// A label's colour as a small round dot, for sighted users only (the label's name says the rest).
import { cn } from "../ui/cn";
import { drawnLabelColor, labelBackground } from "./label-colors";

export interface LabelDotProps {
  color: string;
  /** Size classes in place of the default 0.625 rem. */
  className?: string;
}

export function LabelDot({ color, className }: LabelDotProps) {
  const drawn = drawnLabelColor(color);
  return <span data-zuno="label-dot" data-color={drawn} aria-hidden="true" className={cn("inline-block size-2.5 shrink-0 rounded-full", labelBackground[drawn], className)} />;
}
