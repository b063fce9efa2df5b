// The editable tags of the metadata dialog: their order and kinds, how a tagged value reads as
// text, which pending edits are valid, and the edit each pending edit becomes when saved.
import type { MetadataEditDto, MetadataFieldDto, MetadataFieldStateDto, MetadataValueDto } from "../ipc/generated/wire-types";

/** The fields in the order the dialog shows them. */
export const metadataFields: readonly MetadataFieldDto[] = ["title", "artists", "album", "albumArtist", "year", "genres", "trackNo", "discNo", "compilation"];

export type MetadataFieldKind = "text" | "list" | "number" | "flag";

export function fieldKind(field: MetadataFieldDto): MetadataFieldKind {
  switch (field) {
    case "year":
    case "trackNo":
    case "discNo":
      return "number";
    case "artists":
    case "genres":
      return "list";
    case "compilation":
      return "flag";
    default:
      return "text";
  }
}

/** What the user typed or chose for a field: the input's text, or the checkbox's state. */
export type PendingEdit = string | boolean;

export const maxTextLength = 300;
export const maxListInputLength = 2400;
export const maxListNames = 32;
export const maxNumber = 9999;

/** The longest text an input of the field takes. */
export const inputMaxLength = (field: MetadataFieldDto) => (fieldKind(field) === "list" ? maxListInputLength : maxTextLength);

/** The tracks differ in this field: its state holds no value. */
export const isMixed = (state: Pick<MetadataFieldStateDto, "value">) => state.value === null;

/** A tagged value as the inputs show it: a list joined with "; ", a null number empty, a flag as nothing. */
export function valueText(value: MetadataValueDto | null | undefined): string {
  if (!value) return "";
  switch (value.kind) {
    case "text":
      return value.value;
    case "list":
      return value.value.join("; ");
    case "number":
      return value.value === null ? "" : String(value.value);
    case "flag":
      return "";
  }
}

/** Characters as the user counts them (code points, so an emoji is one). */
const charCount = (text: string) => [...text].length;

/** The names of a list input: split at ";", each trimmed, empty ones dropped. */
export const splitNames = (text: string) =>
  text
    .split(";")
    .map((name) => name.trim())
    .filter((name) => name !== "");

/** The catalogue key (under `invalid.`) of what is wrong with a pending edit, or null when valid. */
export function invalidReason(field: MetadataFieldDto, pending: PendingEdit): "title" | "number" | "list" | "text" | null {
  if (typeof pending === "boolean") return null;
  const text = pending.trim();
  switch (fieldKind(field)) {
    case "number":
      if (text === "") return null;
      return /^[0-9]+$/.test(text) && Number(text) >= 1 && Number(text) <= maxNumber ? null : "number";
    case "list": {
      const names = splitNames(text);
      return names.length <= maxListNames && names.every((name) => charCount(name) <= maxTextLength) ? null : "list";
    }
    case "flag":
      return null;
    case "text":
      if (field === "title" && text === "") return "title";
      // A title that is too long reads the length rule, not "can't be empty".
      return charCount(text) <= maxTextLength ? null : "text";
  }
}

/** The edit that a (valid) pending edit saves. */
export function pendingToEdit(field: MetadataFieldDto, pending: PendingEdit): MetadataEditDto {
  if (typeof pending === "boolean") return { field, value: { kind: "flag", value: pending } };
  const text = pending.trim();
  switch (fieldKind(field)) {
    case "number":
      return { field, value: { kind: "number", value: text === "" ? null : Number(text) } };
    case "list":
      return { field, value: { kind: "list", value: splitNames(text) } };
    default:
      return { field, value: { kind: "text", value: text } };
  }
}

/** The hint line of an editor: which of the mixed, file-value and list hints apply. */
export type HintPart = { kind: "mixed" } | { kind: "file"; value: string } | { kind: "list" };

export function hintParts(state: MetadataFieldStateDto, pending: PendingEdit | undefined): HintPart[] {
  const parts: HintPart[] = [];
  if (isMixed(state) && pending === undefined) parts.push({ kind: "mixed" });
  // The files' value is known only when every track agrees; a flag has no text to show.
  if (state.overridden > 0 && state.tagValue && state.tagValue.kind !== "flag") parts.push({ kind: "file", value: valueText(state.tagValue) });
  if (fieldKind(state.field) === "list") parts.push({ kind: "list" });
  return parts;
}
