// A tile's link: a plain anchor that the router follows on a plain left click (a modified click
// is the browser's own). Tiles come and go by the dozen while a grid scrolls, so a tile's links
// cost no subscription and no route matching of their own.
import { useRouter } from "@tanstack/react-router";
import type { AnchorHTMLAttributes, MouseEvent } from "react";

export function TileLink({ href, onClick, ...props }: AnchorHTMLAttributes<HTMLAnchorElement> & { href: string }) {
  const router = useRouter();
  const follow = (event: MouseEvent<HTMLAnchorElement>) => {
    onClick?.(event);
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.ctrlKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    void router.navigate({ to: href as never });
  };
  return <a {...props} href={href} onClick={follow} />;
}
