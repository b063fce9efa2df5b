// The ledger's counts, refreshed by `library:changed` while the section shows them.
import { queryOptions } from "@tanstack/react-query";

import { queryKeys } from "../../ipc/query-keys";
import { ledgerApi } from "./ledger-api";

export const ledgerInfoOptions = () => queryOptions({ queryKey: queryKeys.library.ledgerInfo(), queryFn: ledgerApi.info });
