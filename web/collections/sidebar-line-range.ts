// Which lines of the sidebar's playlist list are drawn while new lines have just come: those in
// view, and of the margin around the view only those already drawn, so the frame after the change
// draws nothing new out of sight and takes no row away that was there (a row in the margin may
// hold the focus or be the one just clicked). The rest of the margin follows once the page is idle.
import { defaultRangeExtractor, type Range } from "@tanstack/react-virtual";

export function keptMarginRange(range: Range, wasDrawn: (index: number) => boolean): number[] {
  return defaultRangeExtractor(range).filter((index) => (index >= range.startIndex && index <= range.endIndex) || wasDrawn(index));
}
