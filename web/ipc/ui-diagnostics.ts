// The text "Copy error details" puts on the clipboard.
import { currentLanguage } from "../i18n/translator";
import { IpcError } from "./ipc-error";

export function buildUiDiagnostics(error: unknown, componentStack?: string | null): string {
  const lines = [`Zuno UI diagnostics — ${new Date().toISOString()}`, `Language: ${currentLanguage()}`, `User agent: ${navigator.userAgent}`];
  if (error instanceof IpcError) {
    lines.push(`Code: ${error.code}`, `Severity: ${error.severity}`);
  } else if (error instanceof Error) {
    lines.push(`Error: ${error.name}: ${error.message}`);
    if (error.stack) lines.push("", error.stack);
  } else if (error !== undefined) {
    lines.push(`Error: ${String(error)}`);
  }
  if (componentStack) lines.push("", "Component stack:", componentStack.trim());
  return lines.join("\n");
}
