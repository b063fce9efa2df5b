// How a failure reaches the user: by its severity a blocking dialog, an error toast with a
// "Report" action, a warning toast or an info toast; it is always logged.
import { translate } from "../i18n/translate";
import { error as errorToast, info, warning } from "../ui/toast-store";
import { blockingErrorStore } from "./blocking-error-store";
import { openContactDialog } from "./contact-dialog-store";
import { effectiveSeverity, errorText, reportableCode, type ErrorTextOptions } from "./error-text";
import { uiLog } from "./ui-log";

export const genericErrorKey = "constants.error.generic_error_message";

/** Shows the error as its severity says and gives the text it showed. */
export function presentError(error: unknown, options: ErrorTextOptions = {}): string {
  const text = errorText(error, options);
  const severity = effectiveSeverity(error);
  uiLog.error(error);
  switch (severity) {
    case "critical":
      blockingErrorStore.getState().show({ message: text, error });
      break;
    case "high": {
      const errorCode = reportableCode(error);
      errorToast(text, {
        action: {
          label: translate("components.error_feedback.toast_report"),
          onClick: () => openContactDialog({ kind: "problem", errorCode }),
        },
      });
      break;
    }
    case "warning":
      warning(text);
      break;
    case "low":
      info(text);
      break;
    default:
      break;
  }
  return text;
}
