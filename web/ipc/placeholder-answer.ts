// A command whose answer the core's registry holds as a placeholder answers `unknown` through its
// generated binding. Until that record is declared in the core, the page reads the answer in its
// hand-written stand-in's shape (ipc/wire-*.ts), and this is the one place that says so. It only
// takes a call that answers `unknown` (or a list of it): once the core declares the record, the
// call stops compiling and the stand-in goes.

type PlaceholderOnly<A> = unknown extends A
  ? unknown
  : A extends readonly (infer E)[]
    ? unknown extends E
      ? unknown
      : never
    : never;

/** Reads a placeholder answer as the stand-in `T`: `placeholderAnswer<T>()(callCommand(...))`. */
export function placeholderAnswer<T>() {
  return <A>(call: Promise<A> & PlaceholderOnly<A>): Promise<T> => call as Promise<unknown> as Promise<T>;
}
