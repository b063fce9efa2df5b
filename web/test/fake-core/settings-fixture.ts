// A complete settings object for Vitest tests: the core's defaults, every group, as the contract
// file carries them. Node-side only.
import type { Settings } from "../../ipc/generated/wire-types";
import { loadContract } from "../contract";

export function settingsFixture(): Settings {
  return structuredClone(loadContract().settings);
}
