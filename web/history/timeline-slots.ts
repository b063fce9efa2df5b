// The keys the timeline draws its items under: a place in the drawn run rather than the item. An
// item that stays drawn keeps its place; one that comes in after the items that stay takes the
// place of one that left, so a scroll updates the row that went off screen with the new play
// instead of making a new row (its elements, their script objects, its icons) and throwing the
// old one away. One that comes in before them gets a new place: reusing a place that was after
// them would move every row in between in the document. Headings and plays have places of their
// own, so a place is only ever handed to an item of its own kind. The place holding the focus is
// never handed to another item: the focus stays with what the user chose, and leaves with it.
//
// The keeper is run once for each drawn run of a scroll, so it keeps one map, changed by the
// items that come and go, rather than making a new one each time.

/** How many free places of a kind are kept: more than any drawn run holds. */
const freeKept = 128;

interface Slot {
  place: string;
  kind: string;
  /** The run that last drew the item. */
  run: number;
}

export class TimelineSlotKeeper {
  /** The slot of each drawn item, by the item's key. */
  #slots = new Map<string, Slot>();
  /** Places no drawn item holds, by kind, the most recently left last. */
  #free = new Map<string, string[]>();
  #next = 0;
  #run = 0;

  /** Places `keys[start..end]` (the drawn items' keys, in their order on screen, each of the kind
   * at its index in `kinds`) from the run placed before; `held` is the place holding the focus,
   * if one does. */
  place(keys: readonly string[], kinds: readonly string[], start: number, end: number, held: string | null): void {
    const run = ++this.#run;
    let lastStaying = start - 1;
    for (let index = start; index <= end; index++) {
      const slot = this.#slots.get(keys[index]!);
      if (slot === undefined) continue;
      slot.run = run;
      lastStaying = index;
    }
    this.#slots.forEach((slot, key) => {
      if (slot.run === run) return;
      this.#slots.delete(key);
      // The focused place leaves with its item, never to be handed out again.
      if (slot.place !== held) this.#freePlaces(slot.kind).push(slot.place);
    });
    for (let index = start; index <= end; index++) {
      const key = keys[index]!;
      if (this.#slots.has(key)) continue;
      const kind = kinds[index]!;
      // The places left in this very run come last: still in the document, they are updated in
      // place, where one left earlier is gone and would be made anew anyway.
      const reused = index > lastStaying ? this.#freePlaces(kind).pop() : undefined;
      this.#slots.set(key, { place: reused ?? `${kind}-${this.#next++}`, kind, run });
    }
    this.#free.forEach((places) => {
      if (places.length > freeKept) places.splice(0, places.length - freeKept);
    });
  }

  /** The place of a drawn item of the last run placed. */
  placeOf(key: string): string {
    return this.#slots.get(key)!.place;
  }

  #freePlaces(kind: string): string[] {
    let places = this.#free.get(kind);
    if (places === undefined) {
      places = [];
      this.#free.set(kind, places);
    }
    return places;
  }
}
