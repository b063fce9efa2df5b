// What a list or screen shows when it has nothing: an icon, a title, a description, an action.
import type { ReactNode } from "react";

export function EmptyState({ icon, title, description, action }: { icon?: ReactNode; title: ReactNode; description?: ReactNode; action?: ReactNode }) {
  return (
    <div data-zuno="empty-state" className="flex flex-col items-center justify-center gap-3 p-8 text-center">
      {icon !== undefined && (
        <div data-zuno-part="icon" className="flex size-12 items-center justify-center rounded-full bg-muted text-muted-foreground">
          {icon}
        </div>
      )}
      <h3 data-zuno-part="title" className="text-base font-semibold">
        {title}
      </h3>
      {description !== undefined && (
        <p data-zuno-part="description" className="max-w-sm text-sm text-muted-foreground">
          {description}
        </p>
      )}
      {action}
    </div>
  );
}
