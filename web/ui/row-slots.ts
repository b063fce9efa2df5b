// The slots of a virtual list's drawn rows: each drawn index holds one slot, a row that stays
// drawn keeps its slot, and a row scrolled in takes a slot a row scrolled out gave up. Rows are
// keyed by slot, so however far a scroll jumps, the elements of the rows that left are handed to
// the rows that came: nothing is built or torn down while the number of drawn rows stays the same.
// It runs on every frame of a scroll, so it works in two maps it swaps and one list of free
// slots, allocating nothing once the number of drawn rows has stopped growing. Rows are named by
// their index, or by any other key that follows a row (a queue entry's id).
export class RowSlots<Key = number> {
  private held = new Map<Key, number>();
  private spare = new Map<Key, number>();
  private readonly free: number[] = [];
  private slotCount = 0;

  /** Gives every index its slot, in the order given, keeping the slots of indexes held before.
   * The map given back holds until the next call. */
  assign(indexes: readonly Key[]): ReadonlyMap<Key, number> {
    const next = this.spare;
    next.clear();
    for (const index of indexes) {
      const slot = this.held.get(index);
      if (slot !== undefined) next.set(index, slot);
    }
    // Free slots in ascending order, then new ones past the highest.
    const free = this.free;
    free.length = 0;
    for (const [index, slot] of this.held) if (!next.has(index)) free.push(slot);
    free.sort(ascending);
    let reused = 0;
    for (const index of indexes) {
      if (next.has(index)) continue;
      next.set(index, reused < free.length ? free[reused++]! : this.slotCount++);
    }
    // Slots nobody took stay free: the highest ones in use bound the next new slot.
    if (reused < free.length) this.slotCount = highestSlot(next) + 1;
    this.spare = this.held;
    this.held = next;
    return next;
  }

  /** The slot `index` holds since the last `assign`, or undefined. */
  slotOf(index: Key): number | undefined {
    return this.held.get(index);
  }
}

const ascending = (a: number, b: number) => a - b;

function highestSlot(slots: ReadonlyMap<unknown, number>): number {
  let highest = -1;
  for (const slot of slots.values()) if (slot > highest) highest = slot;
  return highest;
}
