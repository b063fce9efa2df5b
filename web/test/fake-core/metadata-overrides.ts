// The user's metadata edits over the generated library, as the core keeps them: an edit per
// track and field over the file's tags. `metadata_override_state` tells the dialog what the
// selection shares, `_set` writes edits (one equal to the tag removes the edit), `_clear`
// reverts fields (every field for null). Each answers how many tracks changed.
import type { MetadataFieldDto, MetadataFieldStateDto, MetadataValueDto } from "../../ipc/generated/wire-types";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";
import { generatedTrackRow } from "./track-library";

type Edits = Partial<Record<MetadataFieldDto, MetadataValueDto>>;

export interface FakeMetadataOverrides {
  /** The edits of each track, by id. */
  edits: Record<number, Edits>;
}

export const emptyMetadataOverrides = (): FakeMetadataOverrides => ({ edits: {} });

const fields: readonly MetadataFieldDto[] = ["title", "artists", "album", "albumArtist", "year", "genres", "trackNo", "discNo", "compilation"];

/** What the file of a generated track says in each field. */
function tagValue(s: FakeState, id: number, field: MetadataFieldDto): MetadataValueDto {
  const row = generatedTrackRow(s.trackLibrary, id);
  switch (field) {
    case "title":
      return { kind: "text", value: row.title };
    case "artists":
      return { kind: "list", value: [row.artist] };
    case "album":
      return { kind: "text", value: row.album };
    case "albumArtist":
      return { kind: "text", value: row.albumArtist ?? "" };
    case "year":
      return { kind: "number", value: row.year };
    case "genres":
      return { kind: "list", value: [row.genre] };
    case "trackNo":
      return { kind: "number", value: row.trackNum };
    case "discNo":
      return { kind: "number", value: row.discNum };
    case "compilation":
      return { kind: "flag", value: false };
  }
}

const same = (a: unknown, b: unknown) => JSON.stringify(a) === JSON.stringify(b);

/** The one value every item has, or undefined when they differ. */
function shared(values: MetadataValueDto[]): MetadataValueDto | undefined {
  return values.every((value) => same(value, values[0])) ? values[0] : undefined;
}

const libraryIds = (s: FakeState, args: Record<string, unknown>) => ((args.ids as number[]) ?? []).filter((id) => id > 0 && id <= s.trackLibrary.count);

export const metadataOverrideHandlers: CommandHandlers = {
  metadata_override_state: (s: FakeState, args) => {
    const ids = libraryIds(s, args);
    if (ids.length === 0) return [];
    return fields.map((field): MetadataFieldStateDto => {
      const tags = ids.map((id) => tagValue(s, id, field));
      const values = ids.map((id, i) => s.metadataOverrides.edits[id]?.[field] ?? tags[i]!);
      const value = shared(values);
      // The core answers null when the tracks differ.
      return {
        field,
        value: value ?? null,
        tagValue: shared(tags) ?? null,
        overridden: ids.filter((id) => s.metadataOverrides.edits[id]?.[field] !== undefined).length,
      };
    });
  },
  metadata_override_set: (s: FakeState, args) => {
    const edits = (args.edits as { field: MetadataFieldDto; value: MetadataValueDto }[]) ?? [];
    let changed = 0;
    for (const id of libraryIds(s, args)) {
      const before = JSON.stringify(s.metadataOverrides.edits[id] ?? {});
      const mine: Edits = { ...s.metadataOverrides.edits[id] };
      for (const edit of edits) {
        if (same(edit.value, tagValue(s, id, edit.field))) delete mine[edit.field];
        else mine[edit.field] = edit.value;
      }
      s.metadataOverrides.edits[id] = mine;
      if (JSON.stringify(mine) !== before) changed += 1;
    }
    return changed;
  },
  metadata_override_clear: (s: FakeState, args) => {
    const cleared = (args.fields as MetadataFieldDto[] | null) ?? fields;
    let changed = 0;
    for (const id of libraryIds(s, args)) {
      const mine: Edits = { ...s.metadataOverrides.edits[id] };
      const had = Object.keys(mine).length;
      for (const field of cleared) delete mine[field];
      s.metadataOverrides.edits[id] = mine;
      if (Object.keys(mine).length !== had) changed += 1;
    }
    return changed;
  },
};
