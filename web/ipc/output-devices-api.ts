// The output devices as the engine last saw them, and their changes.
import { appEvents, subscribeEvent } from "./app-events";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { AudioDeviceDto } from "./wire-types";

export const outputDevicesApi = {
  list: () => callCommand<AudioDeviceDto[]>(core.listOutputDevices()),
  onChanged: (handler: (devices: AudioDeviceDto[]) => void) => subscribeEvent(appEvents.audioDevicesChanged, handler),
};
