import type { AudioDeviceDto } from "../ipc/generated/wire-types";
// What the output device panel says over its list: the lost notice, the list's own state, and
// a note when the chosen device is not among those connected.

export type DeviceListState = "loading" | "failed" | "empty" | "list";
export type ChosenNote = "waiting" | "missing" | null;

export interface DevicePanelInput {
  lost: boolean;
  isPending: boolean;
  isError: boolean;
  devices: readonly AudioDeviceDto[];
  /** The `audio.outputDevice` setting: null is the system default. */
  chosen: string | null;
}

export interface DevicePanelMessages {
  lostNotice: boolean;
  list: DeviceListState;
  chosenNote: ChosenNote;
}

export function devicePanelMessages({ lost, isPending, isError, devices, chosen }: DevicePanelInput): DevicePanelMessages {
  const list: DeviceListState = isError ? "failed" : isPending ? "loading" : devices.length === 0 ? "empty" : "list";
  // Only a loaded list can say the device is absent.
  const absent = list === "list" || list === "empty" ? chosen !== null && !devices.some((device) => device.name === chosen) : false;
  return { lostNotice: lost, list, chosenNote: absent ? (lost ? "waiting" : "missing") : null };
}
