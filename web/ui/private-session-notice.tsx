// The notice a listening screen shows while the private session is on: what it means for the
// screen, with a link to the settings where it is switched off.
import { Link } from "@tanstack/react-router";
import { Lock } from "lucide-react";

export function PrivateSessionNotice({ message, linkLabel }: { message: string; linkLabel: string }) {
  return (
    <div role="status" data-zuno-part="private-session" className="flex flex-wrap items-center gap-2 rounded-md border border-border bg-muted px-3 py-2 text-sm">
      <Lock className="size-4 shrink-0" aria-hidden />
      <span>{message}</span>
      <Link to="/settings" className="text-primary hover:underline">
        {linkLabel}
      </Link>
    </div>
  );
}
