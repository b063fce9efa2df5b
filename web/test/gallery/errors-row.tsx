// Error presentation: the global listeners, the blocking dialog and the toasts, a failing
// command, reported errors, and a component that fails to render under the last-resort screen.
import { useEffect, useState } from "react";
import { useStore } from "zustand";

import { AppErrorBoundary } from "../../ipc/app-error-boundary";
import { BlockingErrorDialog } from "../../ipc/blocking-error-dialog";
import { callCommand } from "../../ipc/call-command";
import { commandBindings } from "../../ipc/generated/command-bindings";
import { contactDialogStore } from "../../ipc/contact-dialog-store";
import { installGlobalErrorHandlers } from "../../ipc/global-error-handlers";
import { IpcError } from "../../ipc/ipc-error";
import { genericErrorKey, presentError } from "../../ipc/present-error";
import { Toaster } from "../../ui/toaster";

function Thrower(): never {
  throw new Error("the shelf broke");
}

export function ErrorsRow() {
  const [broken, setBroken] = useState(false);
  const target = useStore(contactDialogStore, (state) => state.target);
  useEffect(() => installGlobalErrorHandlers(), []);
  return (
    <div>
      <button data-zuno="button" id="call" onClick={() => void callCommand(commandBindings.getAppInfo())}>
        call a command
      </button>
      <button data-zuno="button" id="report-high" onClick={() => presentError(new IpcError({ code: "TRACK_NOT_FOUND", severity: "high" }), { key: genericErrorKey })}>
        high error
      </button>
      <button data-zuno="button" id="report-malformed" onClick={() => presentError(new IpcError({ code: "track-not-found", severity: "high" }), { key: genericErrorKey })}>
        malformed code
      </button>
      <button data-zuno="button" id="break" onClick={() => setBroken(true)}>
        break
      </button>
      <p id="target">{target ? `${target.kind} ${target.errorCode ?? "no code"}` : "none"}</p>
      <AppErrorBoundary>{broken ? <Thrower /> : <p id="fine">fine</p>}</AppErrorBoundary>
      <BlockingErrorDialog />
      <Toaster />
    </div>
  );
}
