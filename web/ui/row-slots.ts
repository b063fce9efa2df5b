// The slots of a virtual list's drawn rows: each drawn index holds one slot, a row that stays
// drawn keeps its slot, and a row scrolled in takes a slot a row scrolled out gave up. Rows are
// keyed by slot, so however far a scroll jumps, the elements of the rows that left are handed to
// the rows that came: nothing is built or torn down while the number of drawn rows stays the same.
export class RowSlots {
  private held = new Map<number, number>();

  /** Gives every index its slot, in the order given, keeping the slots of indexes held before. */
  assign(indexes: readonly number[]): Map<number, number> {
    const next = new Map<number, number>();
    const taken = new Set<number>();
    for (const index of indexes) {
      const slot = this.held.get(index);
      if (slot !== undefined) {
        next.set(index, slot);
        taken.add(slot);
      }
    }
    // Free slots in ascending order, then new ones past the highest.
    const free = [...this.held.values()].filter((slot) => !taken.has(slot)).sort((a, b) => a - b);
    let fresh = this.held.size === 0 ? 0 : Math.max(...this.held.values()) + 1;
    let reused = 0;
    for (const index of indexes) {
      if (next.has(index)) continue;
      const slot = reused < free.length ? free[reused++]! : fresh++;
      next.set(index, slot);
    }
    this.held = next;
    return next;
  }
}
