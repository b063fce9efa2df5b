// The page's one query cache: never stale by age, at most two retries (1 s, then 2 s), unused
// data dropped after 5 minutes, mutations never retried; every failure reported once here,
// unless its metadata says its owner shows it.
import { MutationCache, QueryCache, QueryClient, type Query } from "@tanstack/react-query";

import { error as errorToast } from "../ui/toast-store";
import { IpcError } from "./ipc-error";
import { presentError } from "./present-error";

/** What a query's metadata may say about how its failure is shown. */
export interface QueryErrorMeta {
  suppressErrorToast?: boolean;
  notFoundMessage?: string;
  errorMessage?: string;
}

export function reportQueryError(error: unknown, meta: QueryErrorMeta | undefined): void {
  if (meta?.suppressErrorToast) return;
  if (error instanceof IpcError && error.code === "NOT_FOUND" && meta?.notFoundMessage) {
    errorToast(meta.notFoundMessage);
  } else if (meta?.errorMessage) {
    errorToast(meta.errorMessage);
  } else {
    presentError(error, { key: "lib.query_client.load_error" });
  }
}

export function createQueryClient(): QueryClient {
  return new QueryClient({
    queryCache: new QueryCache({
      onError: (error, query: Query<unknown, unknown, unknown>) => reportQueryError(error, query.meta as QueryErrorMeta | undefined),
    }),
    mutationCache: new MutationCache({
      // A mutation that shows its own failure says so in its metadata.
      onError: (error, _variables, _context, mutation) => {
        if ((mutation.meta as QueryErrorMeta | undefined)?.suppressErrorToast) return;
        presentError(error, { key: "lib.query_client.operation_error" });
      },
    }),
    defaultOptions: {
      queries: {
        retry: (failureCount) => failureCount < 2,
        retryDelay: (attempt) => Math.min(1000 * 2 ** attempt, 30_000),
        staleTime: Number.POSITIVE_INFINITY,
        gcTime: 5 * 60 * 1000,
      },
      mutations: { retry: false },
    },
  });
}

export const queryClient = createQueryClient();
