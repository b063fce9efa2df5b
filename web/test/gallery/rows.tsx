// The gallery's rows by path.
import type { ReactElement } from "react";

import { BridgeRow } from "./bridge-row";
import { WrongRow } from "./wrong-row";

export const rows: Record<string, () => ReactElement> = {
  "/bridge": () => <BridgeRow />,
  "/wrong": () => <WrongRow />,
};
