// Whether the window is maximized, as the top bar last read it: on mount, and 120 ms after the
// last resize (each resize restarts the wait). Toggling takes the core's reply as the new
// state; a failed read or toggle keeps the state as last read.
import { useCallback, useEffect, useState } from "react";

import { windowApi } from "../../ipc/window-api";

export const maximizedReadDelayMs = 120;

export function useWindowMaximized(): [boolean, () => void] {
  const [maximized, setMaximized] = useState(false);
  useEffect(() => {
    let live = true;
    const read = () => {
      void windowApi.isMaximized().then((answer) => {
        if (live && typeof answer === "boolean") setMaximized(answer);
      });
    };
    read();
    let timer: ReturnType<typeof setTimeout> | undefined;
    const onResize = () => {
      clearTimeout(timer);
      timer = setTimeout(read, maximizedReadDelayMs);
    };
    window.addEventListener("resize", onResize);
    return () => {
      live = false;
      clearTimeout(timer);
      window.removeEventListener("resize", onResize);
    };
  }, []);
  const toggle = useCallback(() => {
    void windowApi.toggleMaximize().then((answer) => {
      if (typeof answer === "boolean") setMaximized(answer);
    });
  }, []);
  return [maximized, toggle];
}
