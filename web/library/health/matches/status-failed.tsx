// A status read that failed: its message, announced, beside a button that reads it again.
import { Button } from "../../../ui/button";

export function StatusFailed({ message, retryLabel, onRetry, busy }: { message: string; retryLabel: string; onRetry: () => void; busy: boolean }) {
  return (
    <div className="flex flex-wrap items-center gap-2 text-sm">
      <span role="alert">{message}</span>
      <Button variant="outline" size="sm" onClick={onRetry} disabled={busy}>
        {retryLabel}
      </Button>
    </div>
  );
}
