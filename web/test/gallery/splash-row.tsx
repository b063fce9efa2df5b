// The splash's dismissal: a splash element, a start time set from the address (`?started=` ms
// before the dismissal, or `none` for an unknown start), and a button that starts the dismissal.
import { useEffect, useState } from "react";

import { dismissSplash } from "../../app/splash";

export function SplashRow() {
  const [removals, setRemovals] = useState(0);
  useEffect(() => {
    const splash = document.createElement("div");
    splash.id = "splash-screen";
    splash.textContent = "splash";
    document.body.append(splash);
    const observer = new MutationObserver((records) => {
      const count = records.filter((r) => [...r.removedNodes].includes(splash)).length;
      if (count) setRemovals((n) => n + count);
    });
    observer.observe(document.body, { childList: true });
    return () => {
      observer.disconnect();
      splash.remove();
    };
  }, []);
  const start = () => {
    const started = new URLSearchParams(window.location.search).get("started");
    const scope = window as unknown as { __zunoSplashStart?: number };
    if (started === "none") delete scope.__zunoSplashStart;
    else scope.__zunoSplashStart = performance.now() - Number(started);
    dismissSplash();
  };
  return (
    <div>
      <button data-zuno="button" id="dismiss" onClick={start}>
        dismiss
      </button>
      <p id="removals">{removals}</p>
    </div>
  );
}
