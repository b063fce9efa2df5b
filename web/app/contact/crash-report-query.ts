// The crash the previous run ended in: read once per page load, never retried or refetched;
// set to null once the prompt is answered.
import { queryOptions } from "@tanstack/react-query";

import { queryKeys } from "../../ipc/query-keys";
import { contactApi } from "./contact-api";

export const crashReportOptions = () =>
  queryOptions({
    queryKey: queryKeys.crash.report(),
    queryFn: contactApi.crashReport,
    retry: false,
    gcTime: Number.POSITIVE_INFINITY,
    refetchOnMount: false,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
  });
