// The page's two last listeners: an unhandled rejection is presented, an uncaught error logged.
// Neither stops the browser's own handling.
import { genericErrorKey, presentError } from "./present-error";
import { uiLog } from "./ui-log";

export function installGlobalErrorHandlers(target: Window = window): () => void {
  const onRejection = (event: PromiseRejectionEvent) => {
    presentError(event.reason, { key: genericErrorKey });
  };
  const onError = (event: ErrorEvent) => {
    uiLog.error("Uncaught error", event.error ?? event.message);
  };
  target.addEventListener("unhandledrejection", onRejection);
  target.addEventListener("error", onError);
  return () => {
    target.removeEventListener("unhandledrejection", onRejection);
    target.removeEventListener("error", onError);
  };
}
