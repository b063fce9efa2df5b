// One module of the page fetched on demand, at most once at a time: the first ask starts the
// fetch, later asks share it, and a failed fetch is forgotten so the next ask tries again.
export interface PartLoader<T> {
  /** The module's value once it has arrived, else null. */
  loaded(): T | null;
  /** Starts the fetch unless it is under way or done; settles with the value. */
  load(): Promise<T>;
}

export function partLoader<T>(fetchPart: () => Promise<T>): PartLoader<T> {
  let value: { part: T } | null = null;
  let pending: Promise<T> | null = null;
  return {
    loaded: () => (value ? value.part : null),
    load() {
      if (value) return Promise.resolve(value.part);
      pending ??= fetchPart().then(
        (part) => {
          value = { part };
          return part;
        },
        (failure: unknown) => {
          pending = null;
          throw failure;
        },
      );
      return pending;
    },
  };
}
