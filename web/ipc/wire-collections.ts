// `LabelColor` is the page's own list of the colour names the core accepts (the core sends a
// label's colour as text).
export type LabelColor = "gray" | "red" | "orange" | "amber" | "green" | "teal" | "blue" | "violet" | "pink";
