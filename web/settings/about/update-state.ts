// What the updates section and the update banner show for the status the core last reported:
// the section's state line, the download's percent, the actions an offered version allows for
// this install, the banner's state, and the reading of a release date. The page never moves the
// phase itself; everything here is read from the status as it came.
import type { UpdatePhase, UpdateStatusDto } from "../../ipc/generated/wire-types";

/** The download's percent: min(100, floor(received × 100 / size)), only for a size above 0. */
export function downloadPercent(status: UpdateStatusDto): number | null {
  const size = status.available?.size ?? 0;
  if (size <= 0) return null;
  return Math.min(100, Math.floor(((status.received ?? 0) * 100) / size));
}

export interface StateLine {
  /** The catalogue key below `components.about_settings.updates`. */
  key: string;
  version?: string;
  percent?: number;
  /** When the last check answered (Unix ms), for the relative time. */
  checkedAt?: number;
  /** The failure's code, for its catalogue text. */
  error?: string | null;
}

/** The section's state line; none while the core has given no status. */
export function stateLine(status: UpdateStatusDto | undefined): StateLine | null {
  if (status === undefined) return null;
  const phase = status.phase;
  switch (phase) {
    case "idle":
      return { key: status.enabled ? "state_idle" : "state_off" };
    case "checking":
      return { key: "state_checking" };
    case "upToDate":
      return status.checkedAt === null || status.checkedAt === undefined
        ? { key: "state_up_to_date", version: status.currentVersion }
        : { key: "state_up_to_date_checked", version: status.currentVersion, checkedAt: status.checkedAt };
    case "available":
      return { key: "state_available" };
    case "downloading": {
      const percent = downloadPercent(status);
      return percent === null ? { key: "state_downloading" } : { key: "state_downloading_percent", percent };
    }
    case "ready":
      return { key: "state_ready" };
    case "installing":
      return { key: "state_installing" };
    case "failed":
      return { key: "state_failed", error: status.error };
  }
}

const busyPhases: ReadonlySet<UpdatePhase> = new Set(["checking", "downloading", "installing", "ready"]);

/** "Check now": only with a status, and not while a check, a download or an install is under way or ready. */
export function canCheckNow(status: UpdateStatusDto | undefined): boolean {
  return status !== undefined && !busyPhases.has(status.phase);
}

/** What the section offers for an offered version: by install kind first, then by phase. */
export type OfferAction = "nix" | "open-page" | "install" | "download";

export function offerAction(status: UpdateStatusDto): OfferAction {
  if (status.install === "nix") return "nix";
  if (status.install === "other") return "open-page";
  if (status.phase === "ready" || status.phase === "installing") return "install";
  return "download";
}

const bannerPhases: ReadonlySet<UpdatePhase> = new Set(["available", "downloading", "ready", "installing"]);

export type BannerState = { kind: "hidden" } | { kind: "ask" } | { kind: "offer"; phase: UpdatePhase; version: string };

export interface BannerInput {
  /** Undefined while the core has answered no status (an updater that is not there yet). */
  status: UpdateStatusDto | undefined;
  /** The `online` group's two keys; undefined while the settings load. */
  online: { checkUpdates?: boolean; updatesPrompted?: boolean } | undefined;
  dismissed: ReadonlySet<string>;
}

/**
 * The banner asks its one question only once the core has answered a status (without an updater
 * its only "yes" could not work) and while checks are off and the question was never answered;
 * otherwise it shows an offered version that was not dismissed, in the phases that concern it.
 */
export function bannerState({ status, online, dismissed }: BannerInput): BannerState {
  if (status === undefined) return { kind: "hidden" };
  if (online !== undefined && online.checkUpdates === false && online.updatesPrompted === false) return { kind: "ask" };
  const offered = status.available;
  if (!offered || dismissed.has(offered.version) || !bannerPhases.has(status.phase)) return { kind: "hidden" };
  return { kind: "offer", phase: status.phase, version: offered.version };
}

export type BannerButton = "later" | "details" | "download" | "open-page" | "install";

/** The banner's buttons for a shown offer, in order; none while installing. */
export function bannerButtons(status: UpdateStatusDto): BannerButton[] {
  if (status.phase === "installing") return [];
  const buttons: BannerButton[] = ["later", "details"];
  if (status.phase === "available") {
    if (status.canInstall && status.install !== "nix" && status.install !== "other") buttons.push("download");
    if (status.install === "other") buttons.push("open-page");
  }
  if (status.phase === "ready" && status.install !== "nix" && status.install !== "other") buttons.push("install");
  return buttons;
}

/** A release date of four, two and two digits joined by hyphens, as a local calendar date; any other text as it came. */
export function readReleaseDate(text: string): Date | string {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (!match) return text;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const date = new Date(year, month - 1, day);
  // A day the calendar lacks (2025-02-30) is no date: shown as it came.
  if (date.getFullYear() !== year || date.getMonth() !== month - 1 || date.getDate() !== day) return text;
  return date;
}
