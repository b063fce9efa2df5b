// The root tree: the toasts beside the last-resort boundary (so they keep working while it
// shows), and inside it the query cache with the page-wide hosts and the router.
import { QueryClientProvider } from "@tanstack/react-query";
import { RouterProvider } from "@tanstack/react-router";

import { AppErrorBoundary } from "../ipc/app-error-boundary";
import { BlockingErrorDialog } from "../ipc/blocking-error-dialog";
import { presentDropFailure } from "../ipc/drop-failure";
import { queryClient } from "../ipc/query-client";
import { ShortcutOverridesSync } from "../shortcuts/shortcut-overrides-sync";
import { ThemeApplier } from "../theming/theme-applier";
import { UserCssApplier } from "../theming/user-css-applier";
import { DragDropProvider } from "../ui/drag-drop-provider";
import { Toaster } from "../ui/toaster";
import { AppReadyReporter } from "./app-ready-reporter";
import { ContactDialog, ContactPanel } from "./later-parts";
import { appRouter } from "./routes/app-router";

const reportPanel = (errorCode: string | null) => <ContactPanel kind="problem" errorCode={errorCode} />;

export function App() {
  return (
    <>
      <Toaster position="bottom-right" />
      <AppErrorBoundary reportPanel={reportPanel}>
        <QueryClientProvider client={queryClient}>
          <ThemeApplier />
          <UserCssApplier />
          <ShortcutOverridesSync />
          <BlockingErrorDialog />
          <ContactDialog />
          <DragDropProvider onDropFailure={presentDropFailure}>
            <RouterProvider router={appRouter} />
          </DragDropProvider>
        </QueryClientProvider>
        <AppReadyReporter />
      </AppErrorBoundary>
    </>
  );
}
