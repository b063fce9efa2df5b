// The gallery's rows by path.
import type { ReactElement } from "react";

import { BridgeRow } from "./bridge-row";
import { PolicyRow } from "./policy-row";
import { WrongRow } from "./wrong-row";

export const rows: Record<string, () => ReactElement> = {
  "/bridge": () => <BridgeRow />,
  "/policy": () => <PolicyRow />,
  "/wrong": () => <WrongRow />,
};
