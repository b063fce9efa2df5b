// How many rows a virtual list draws while its box scrolls. The rows that fit in the box change
// by one as a scroll moves across row edges; a list whose drawn rows followed that count would
// build a row (its element, its drag hooks, the drag kit's registration) and tear one down on
// every other frame of a scroll. While the box scrolls, the window keeps the most rows it drew
// since the scroll began, with the extra row past the window's end (or before its start at the
// list's end); at rest it is the virtualiser's window as it is.
export class SteadyWindow {
  private most = 0;

  /** The rows to draw for the virtualiser's rows `first` to `last` of `count`. */
  rows(first: number, last: number, count: number, scrolling: boolean): { start: number; end: number } {
    const drawn = last - first + 1;
    if (!scrolling || drawn >= this.most) {
      this.most = scrolling ? drawn : 0;
      return { start: first, end: last };
    }
    const end = Math.min(count - 1, first + this.most - 1);
    return { start: Math.max(0, end - this.most + 1), end };
  }
}
