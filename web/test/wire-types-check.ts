// Compiled by the page's type-check, never run: each `@ts-expect-error` marks a use the generated
// wire types must refuse. Should one of them start compiling (a binding or a record lost its
// type), tsc reports the unused directive and the build fails.
import { commandBindings as core } from "../ipc/generated/command-bindings";
import type { TrackRowDto } from "../ipc/generated/wire-types";
import type { CommandHandlers } from "./fake-core/handlers";

export function refusedCalls(choice: Parameters<typeof core.backupRestore>[1]) {
  // @ts-expect-error the restore token is a number
  void core.backupRestore("7", choice);
  // @ts-expect-error exporting a backup says whether to include the history
  void core.exportBackup();
  void core.backupRestore(7, choice);
  void core.exportBackup(false);
}

export function refusedReads(row: TrackRowDto): string {
  // @ts-expect-error a track row has no cover address, only its cover's hash
  const cover: string = row.coverUrl;
  // @ts-expect-error the year is null when the tags have none
  const year: string = row.year.toFixed(0);
  return `${cover}${year}${row.year === null ? "" : row.year.toFixed(0)}`;
}

export const refusedAnswers: CommandHandlers = {
  // @ts-expect-error the fake core answers the engine state whole, as the core writes it
  get_audio_state: () => ({ status: "stopped" }),
  // @ts-expect-error a restore notice is a count
  take_restore_notice: () => "none",
};
