// Text in the page's default sans family, taken from the address (`?text=`), so that a test
// can see which font faces the text makes the page fetch.
export function FontsRow() {
  const text = new URLSearchParams(window.location.search).get("text") ?? "";
  return (
    <p data-zuno="empty-state" id="text" className="font-sans">
      {text}
    </p>
  );
}
