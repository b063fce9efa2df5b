// The core's contract file, written by the build (tools/zuno-contract) and found through
// ZUNO_CONTRACT, which the test registrations set. Node-side only.
import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";

import type { Settings } from "../ipc/generated/wire-types";

export interface Contract {
  commands: { name: string; args: string[] }[];
  errorCodes: string[];
  events: string[];
  /** The core's default settings, every group. */
  settings: Settings;
  contentSecurityPolicy: Record<string, string>;
  records: Record<string, unknown>;
  bootstrapScript: string;
}

export function contractPath(): string {
  return (
    process.env.ZUNO_CONTRACT ??
    fileURLToPath(new URL("../../build/zuno-contract.json", import.meta.url))
  );
}

let cached: Contract | undefined;

export function loadContract(): Contract {
  cached ??= JSON.parse(readFileSync(contractPath(), "utf8")) as Contract;
  return cached;
}
