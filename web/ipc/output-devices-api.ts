// The output devices as the engine last saw them, and their changes.
import { appEvents, subscribeEvent } from "./app-events";
import { callCommand } from "./call-command";
import { commandBindings as core } from "./generated/command-bindings";
import type { AudioDeviceDto } from "./generated/wire-types";

export const outputDevicesApi = {
  list: () => callCommand(core.listOutputDevices()),
  onChanged: (handler: (devices: AudioDeviceDto[]) => void) => subscribeEvent(appEvents.audioDevicesChanged, handler),
};
