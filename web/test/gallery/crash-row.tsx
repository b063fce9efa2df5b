// The crash recovery dialog, mounted by a button once the test has set up the fake core.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";

import { CrashRecoveryDialog } from "../../app/contact/crash-recovery-dialog";
import { Toaster } from "../../ui/toaster";

export function CrashRow() {
  const [client] = useState(() => new QueryClient({ defaultOptions: { queries: { staleTime: Number.POSITIVE_INFINITY } } }));
  const [mounted, setMounted] = useState(false);
  return (
    <QueryClientProvider client={client}>
      <button data-zuno="button" id="mount" onClick={() => setMounted(true)}>
        mount
      </button>
      {mounted && <CrashRecoveryDialog />}
      <Toaster />
    </QueryClientProvider>
  );
}
