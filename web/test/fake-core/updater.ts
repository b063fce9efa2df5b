// The fake core's updater, present only once a scenario installs one (`installUpdater`), as a
// core without an updater answers "Command update_status not found". Every command answers from
// the scenario's status: a check moves it to `upToDate` (or to the scenario's offer), a download
// to `downloading` (progress is the test's to send), an install answers the scenario's answer,
// and turning checks on answers the next of the scenario's outcomes, saving what the core saves.
import type { EnableOutcome, UpdateStatusDto } from "../../ipc/generated/wire-types";
import { commandError } from "./command-error";
import type { CommandHandlers } from "./handlers";
import type { FakeState } from "./records";

export interface FakeUpdater {
  status: UpdateStatusDto;
  /** What the next `update_enable` calls answer, in order; "on" once used up. */
  enableOutcomes: EnableOutcome[];
  /** What `update_check` finds: an offered version, or null for none. */
  offer: UpdateStatusDto["available"];
  /** What `update_install` answers: false when the password dialog was dismissed. */
  installAnswer: boolean;
}

export function fakeUpdater(status: Partial<UpdateStatusDto> = {}, extra: Partial<Omit<FakeUpdater, "status">> = {}): FakeUpdater {
  return {
    status: {
      currentVersion: "0.1.6",
      install: "deb",
      enabled: false,
      canInstall: true,
      phase: "idle",
      available: null,
      received: 0,
      error: null,
      checkedAt: null,
      ...status,
    },
    enableOutcomes: [],
    offer: null,
    installAnswer: true,
    ...extra,
  };
}

function updaterOf(s: FakeState): FakeUpdater {
  if (s.updater === null) throw new Error("no updater installed");
  return s.updater;
}

/** Changes the status and announces it, as the core's updater does. */
export function announceStatus(s: FakeState, change: Partial<UpdateStatusDto>): UpdateStatusDto {
  const updater = updaterOf(s);
  updater.status = { ...updater.status, ...change };
  s.outbox.push({ event: "update:changed", payload: structuredClone(updater.status) });
  return updater.status;
}

function saveOnline(s: FakeState, change: { checkUpdates?: boolean; updatesPrompted?: boolean }): void {
  if (s.settings === null) throw commandError("DB_SET_SETTING_FAILED", "no settings loaded", "high");
  s.settings = { ...s.settings, online: { ...s.settings.online, ...change } };
}

export const updaterHandlers: CommandHandlers = {
  update_status: (s) => updaterOf(s).status,
  update_check: (s) => {
    const updater = updaterOf(s);
    const offer = updater.offer;
    updater.status = { ...updater.status, phase: offer ? "available" : "upToDate", available: offer, checkedAt: Date.now() };
    return updater.status;
  },
  update_enable: (s) => {
    const outcome = updaterOf(s).enableOutcomes.shift() ?? { kind: "on" };
    if (outcome.kind === "on") {
      saveOnline(s, { checkUpdates: true, updatesPrompted: true });
      updaterOf(s).status = { ...updaterOf(s).status, enabled: true };
    } else if (outcome.kind === "declined") {
      saveOnline(s, { updatesPrompted: true });
    }
    return outcome;
  },
  update_download: (s) => {
    const { status } = updaterOf(s);
    if (status.install !== "deb" && status.install !== "windows") throw commandError("UPDATE_NOT_SUPPORTED", "this copy cannot update itself");
    if (status.phase !== "available") throw commandError("UPDATE_NOT_READY", "no update to download");
    announceStatus(s, { phase: "downloading", received: 0 });
    return null;
  },
  update_install: (s) => {
    const updater = updaterOf(s);
    if (updater.status.phase !== "ready") throw commandError("UPDATE_NOT_READY", "nothing downloaded yet");
    if (updater.installAnswer) announceStatus(s, { phase: "installing" });
    return updater.installAnswer;
  },
  update_open_page: () => null,
};
