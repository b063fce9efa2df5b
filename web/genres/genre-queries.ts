// The cached list of genres.
import { queryOptions } from "@tanstack/react-query";

import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";

export const genresListOptions = () => queryOptions({ queryKey: queryKeys.genres.list(), queryFn: catalogApi.genresList });
