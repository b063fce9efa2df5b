// The cached list of years.
import { queryOptions } from "@tanstack/react-query";

import { queryKeys } from "../ipc/query-keys";
import { catalogApi } from "../library/catalog-api";

export const yearsListOptions = () => queryOptions({ queryKey: queryKeys.years.list(), queryFn: catalogApi.yearsList });
