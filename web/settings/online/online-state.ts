// The online state line: what the user is told about internet access, from the settings, the
// status the core last answered and whether the confirmation window is waiting for an answer.
import type { OnlineSettings, OnlineStatusDto } from "../../ipc/generated/wire-types";

export type OnlineState = "waiting" | "off" | "offline" | "on" | "on_none";

export const onlineFeatureKeys = ["lyrics", "covers", "artistInfo", "tagMatching"] as const;
export type OnlineFeatureKey = (typeof onlineFeatureKeys)[number];

/** Null while no settings are held (the line is then empty). */
export function onlineState(
  settings: Partial<OnlineSettings> | undefined,
  status: Pick<OnlineStatusDto, "offline"> | undefined,
  enabling: boolean,
): OnlineState | null {
  if (settings === undefined) return null;
  if (enabling) return "waiting";
  if (!settings.enabled) return "off";
  if (status?.offline) return "offline";
  return onlineFeatureKeys.some((key) => settings[key] === true) ? "on" : "on_none";
}
