// A deliberately faulty page: an unlisted styling hook, a script injected inline, and a
// catalogue key shown as its text. Its test expects every after-test check to catch it.
import { useEffect } from "react";

export function WrongRow() {
  useEffect(() => {
    const script = document.createElement("script");
    script.textContent = "window.__injected = true;";
    document.body.append(script);
  }, []);
  return (
    <div data-zuno="no-such-hook">
      <span data-zuno-part="title">screens.home.title</span>
    </div>
  );
}
