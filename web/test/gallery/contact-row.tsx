// The contact dialog as the page mounts it, opened from a high error's Report action, and the
// last-resort screen with its report panel.
import { QueryClient, QueryClientProvider } from "@tanstack/react-query";
import { useState } from "react";

import { ContactDialog } from "../../app/contact/contact-dialog";
import { ContactPanel } from "../../app/contact/contact-panel";
import { AppErrorBoundary } from "../../ipc/app-error-boundary";
import { IpcError } from "../../ipc/ipc-error";
import { genericErrorKey, presentError } from "../../ipc/present-error";
import { Toaster } from "../../ui/toaster";

function Thrower(): never {
  throw new IpcError({ code: "DB_FIND_TRACKS_FAILED", severity: "high", message: "the shelf broke" });
}

const reportPanel = (errorCode: string | null) => <ContactPanel kind="problem" errorCode={errorCode} />;

export function ContactRow() {
  const [client] = useState(() => new QueryClient());
  const [broken, setBroken] = useState(false);
  return (
    <QueryClientProvider client={client}>
      <button data-zuno="button" id="report-high" onClick={() => presentError(new IpcError({ code: "TRACK_NOT_FOUND", severity: "high" }), { key: genericErrorKey })}>
        high error
      </button>
      <button data-zuno="button" id="break" onClick={() => setBroken(true)}>
        break
      </button>
      <AppErrorBoundary reportPanel={reportPanel}>{broken ? <Thrower /> : null}</AppErrorBoundary>
      <ContactDialog />
      <Toaster />
    </QueryClientProvider>
  );
}
