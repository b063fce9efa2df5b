import { QueryClient, QueryObserver } from "@tanstack/react-query";
import { afterEach, beforeEach, expect, it, vi } from "vitest";

import { newFakeCore } from "../../test/fake-core/bridge-module";
import type { FakeCore } from "../../test/fake-core/fake-core";
import { subscribeEffects } from "../../ipc/event-effects";
import { createLibraryScanStore } from "../../ipc/library-scan-store";
import { libraryApi } from "../../ipc/library-api";
import { createPlayerStore } from "../../ipc/player-store";
import { queryKeys } from "../../ipc/query-keys";
import type { BackupPreviewDto, RestoreReportDto } from "../../ipc/generated/wire-types";
import { backupApi } from "./backup-api";
import { closeRestoreDialog, openRestoreDialog, restoreChosen, restoreDialogStore, takeRefresh } from "./restore-dialog-store";

vi.mock("../../ipc/bridge.js", async () => (await import("../../test/fake-core/bridge-module")).bridgeModule);

let core: FakeCore;
let client: QueryClient;
const settle = () => vi.advanceTimersByTimeAsync(50);

beforeEach(() => {
  vi.useFakeTimers();
  // A shown page that draws a frame every 16 ms.
  vi.stubGlobal("document", { visibilityState: "visible" });
  vi.stubGlobal("requestAnimationFrame", (run: () => void) => setTimeout(run, 16));
  core = newFakeCore();
  client = new QueryClient({ defaultOptions: { queries: { staleTime: Number.POSITIVE_INFINITY, retry: false } } });
});
afterEach(() => {
  restoreDialogStore.setState({ restoring: false, report: null });
  closeRestoreDialog();
  client.clear();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const none = { found: 0, matched: 0 };
const preview: BackupPreviewDto = {
  token: 7,
  createdAtMs: 0,
  appVersion: "",
  tracks: { found: 2, matched: 2 },
  likes: { found: 2, matched: 2 },
  ratings: none,
  overrides: none,
  labelCount: 0,
  labelAssignments: none,
  folderCount: 0,
  playlistCount: 0,
  playlistItems: none,
  history: none,
  settingsGroups: 0,
  themes: 0,
};
const report = {} as RestoreReportDto;

/** The observed labels, with their reads counted. */
function watchedLabels() {
  let reads = 0;
  const observer = new QueryObserver(client, { queryKey: queryKeys.labels.list(), queryFn: () => ++reads });
  observer.subscribe(() => {});
  return () => reads;
}

// The restore's "collections changed" events come while it runs: none of them reads the labels;
// they are read once afterwards — by the drawn report's refresh, or where no report was drawn
// after the next frame, or at once after a failure — and the next event reads them again.
it.each([
  { outcome: "a drawn report, whose refresh reads everything", answer: "report", drawn: true, atAnswer: 1 },
  { outcome: "a report nobody drew (its section was left)", answer: "report", drawn: false, atAnswer: 1 },
  { outcome: "a failed restore", answer: "failure", drawn: false, atAnswer: 2 },
])("the events during a restore are read once afterwards: $outcome", async ({ answer, drawn, atAnswer }) => {
  const labelReads = watchedLabels();
  await settle();
  subscribeEffects({ client, player: createPlayerStore({ now: () => 0 }), scan: createLibraryScanStore(libraryApi, client), now: () => 0 }, ["collectionsChanged"]);
  await settle();
  vi.spyOn(backupApi, "restore").mockImplementation(() => {
    for (const scope of ["favorites", "ratings", "playlists", "labels"] as const) core.emit("collections:changed", { scope });
    return answer === "report" ? Promise.resolve(report) : Promise.reject(new Error("locked"));
  });
  openRestoreDialog(preview);
  await restoreChosen();
  // What the drawn report does at its commit: take the refresh, and end the hold once it ran.
  const endHold = drawn ? takeRefresh() : null;
  await vi.advanceTimersByTimeAsync(1);
  expect(labelReads()).toBe(atAnswer);
  if (endHold) {
    void client.invalidateQueries();
    endHold(true);
  }
  await settle();
  expect(labelReads()).toBe(2);
  core.emit("collections:changed", { scope: "labels" });
  await settle();
  expect(labelReads()).toBe(3);
});
