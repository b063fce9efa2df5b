// The library folders (roots), refreshed by the catalogue and scan events.
import { queryOptions } from "@tanstack/react-query";

import { libraryApi } from "../../ipc/library-api";
import { queryKeys } from "../../ipc/query-keys";

export const rootsOptions = () => queryOptions({ queryKey: queryKeys.folders.roots(), queryFn: libraryApi.rootsList });
