// Stand-ins for label usage and metadata edits, which the core's registry holds as placeholders
// (any JSON value): the page reads them in these shapes until those records are declared in the
// core. `LabelColor` is the page's own list of the colour names the core accepts (the core sends a
// label's colour as text).
export type LabelColor = "gray" | "red" | "orange" | "amber" | "green" | "teal" | "blue" | "violet" | "pink";

// Hand-written until the label usage records land in the core.
export type LabelTargetDto = "track" | "album";

// Hand-written until the label usage records land in the core.
export interface LabelUsageDto {
  labelId: number;
  count: number;
}

// Hand-written until the metadata edit records land in the core.
export type MetadataFieldDto = "title" | "artists" | "album" | "albumArtist" | "year" | "genres" | "trackNo" | "discNo" | "compilation";

export type MetadataValueDto =
  | { kind: "text"; value: string }
  | { kind: "list"; value: string[] }
  | { kind: "number"; value: number | null }
  | { kind: "flag"; value: boolean };

// Hand-written until the metadata edit records land in the core.
export interface MetadataEditDto {
  field: MetadataFieldDto;
  value: MetadataValueDto;
}

// Hand-written until the metadata edit records land in the core.
export interface MetadataFieldStateDto {
  field: MetadataFieldDto;
  /** Absent or null both mean the selected tracks differ ("mixed"). */
  value?: MetadataValueDto | null;
  tagValue: MetadataValueDto | null;
  overridden: number;
}
