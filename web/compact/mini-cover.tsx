// The cover of the playing track at the size the core keeps (no size asked), or a music note on
// the muted colour without one or when its picture fails to load.
import { Music } from "lucide-react";
import { useState } from "react";

import { useTranslator } from "../i18n/translate";
import { cn } from "../ui/cn";
import { coverUrl } from "../ui/cover-url";

export function MiniCover({ hash, className }: { hash: string | null | undefined; className?: string }) {
  const t = useTranslator("components.mini_player_view");
  // The hash whose picture failed: another hash tries again.
  const [failed, setFailed] = useState<string | null>(null);
  const url = hash && hash !== failed ? coverUrl(hash) : "";
  return (
    <div data-zuno="mini-cover" data-state={url ? "image" : "placeholder"} className={cn("relative shrink-0 overflow-hidden bg-muted", className)}>
      {url ? (
        <img src={url} alt={t("album_cover_alt")} draggable={false} decoding="async" crossOrigin="anonymous" onError={() => setFailed(hash ?? null)} className="size-full object-cover" />
      ) : (
        <div className="flex size-full items-center justify-center text-muted-foreground">
          <Music aria-hidden className="size-1/2 max-h-8 max-w-8" />
        </div>
      )}
    </div>
  );
}
