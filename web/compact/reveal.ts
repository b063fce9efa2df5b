// Parts of a compact player that show only while the pointer is over the player or the focus is
// inside it (the frame is the `mini` group).
export const revealOnHoverOrFocus =
  "opacity-0 transition-opacity duration-(--duration-fast) group-hover/mini:opacity-100 group-focus-within/mini:opacity-100 motion-reduce:transition-none";
