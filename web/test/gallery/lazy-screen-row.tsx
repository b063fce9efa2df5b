// A screen in a module of its own, loaded on first use by the routes row.
export function LazyScreen() {
  return <p id="lazy-screen">the lazy screen</p>;
}
