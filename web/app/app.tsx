// The root of the page. The screens mount here as they arrive.
export function App() {
  return null;
}
