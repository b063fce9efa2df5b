// The library folder, which decides between the first-run wizard and the shell.
import { queryOptions } from "@tanstack/react-query";

import { libraryApi } from "./library-api";
import { queryKeys } from "./query-keys";

export const libraryPathOptions = () => queryOptions({ queryKey: queryKeys.library.path(), queryFn: libraryApi.getLibraryPath });
