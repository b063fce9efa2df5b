// Stand-in for the relink result, which the core's registry holds as a placeholder (any JSON
// value): the page reads it in this shape until the relink records are declared in the core.

// Hand-written until the relink records land in the core.
export type RelinkResultDto = "relinked" | "notFound" | "noContentKey" | "pathTaken" | "searchTruncated";
