// The stylesheet's tokens at work: a density-bound row and cover, a rem-sized box, and an
// element that moves with the duration tokens.
export function StylesheetRow() {
  return (
    <div data-zuno="track-table" className="gap-density flex flex-col">
      <div data-zuno="track-row" id="row" className="h-row" />
      <div data-zuno="cover" id="cover" className="size-cover" />
      <div data-zuno="skeleton" id="rem-box" className="h-10 w-40 rounded-lg" />
      <div
        data-zuno="toast"
        id="moving"
        className="animate-ui-pop-in transition-opacity duration-(--duration)"
      />
    </div>
  );
}
