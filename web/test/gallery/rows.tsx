// The gallery's rows by path.
import type { ReactElement } from "react";

import { BridgeRow } from "./bridge-row";
import { FontsRow } from "./fonts-row";
import { LanguageRow } from "./language-row";
import { PolicyRow } from "./policy-row";
import { StylesheetRow } from "./stylesheet-row";
import { WrongRow } from "./wrong-row";

export const rows: Record<string, () => ReactElement> = {
  "/bridge": () => <BridgeRow />,
  "/fonts": () => <FontsRow />,
  "/language": () => <LanguageRow />,
  "/policy": () => <PolicyRow />,
  "/stylesheet": () => <StylesheetRow />,
  "/wrong": () => <WrongRow />,
};
