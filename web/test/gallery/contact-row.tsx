// The contact dialog as the page mounts it, opened from a high error's Report action.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";

import { ContactDialog } from "../../app/contact/contact-dialog";
import { IpcError } from "../../ipc/ipc-error";
import { genericErrorKey, presentError } from "../../ipc/present-error";
import { Toaster } from "../../ui/toaster";

export function ContactRow() {
  const [client] = useState(() => new QueryClient());
  return (
    <QueryClientProvider client={client}>
      <button data-zuno="button" id="report-high" onClick={() => presentError(new IpcError({ code: "TRACK_NOT_FOUND", severity: "high" }), { key: genericErrorKey })}>
        high error
      </button>
      <ContactDialog />
      <Toaster />
    </QueryClientProvider>
  );
}
