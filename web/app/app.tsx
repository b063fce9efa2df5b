// The root tree: the toasts beside the last-resort boundary (so they keep working while it
// shows), and inside it the query cache with the page-wide hosts and the router (whose root
// holds the page's one drag-and-drop layer).
import { QueryClientProvider } from "@tanstack/react-query";
import { RouterProvider } from "@tanstack/react-router";

import { AppErrorBoundary } from "../ipc/app-error-boundary";
import { BlockingErrorDialog } from "../ipc/blocking-error-dialog";
import { queryClient } from "../ipc/query-client";
import { ShortcutOverridesSync } from "../shortcuts/shortcut-overrides-sync";
import { ThemeApplier } from "../theming/theme-applier";
import { UserCssApplier } from "../theming/user-css-applier";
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
          <RouterProvider router={appRouter} />
        </QueryClientProvider>
        <AppReadyReporter />
      </AppErrorBoundary>
    </>
  );
}
