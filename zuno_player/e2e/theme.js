// Reports what the page finds when its own script runs: the theme's properties on the root
// element and the frozen start-up global. The report goes to the log as an interface warning.
import { invoke } from "./ipc.js";

const style = document.documentElement.style;
const descriptor = Object.getOwnPropertyDescriptor(window, "__ZUNO_BOOTSTRAP__");
const bootstrap = window.__ZUNO_BOOTSTRAP__;
const report = {
  background: style.getPropertyValue("--background"),
  player: style.getPropertyValue("--player"),
  colorScheme: style.getPropertyValue("color-scheme"),
  present: bootstrap !== undefined,
  frozen: bootstrap !== undefined && Object.isFrozen(bootstrap),
  enumerable: descriptor ? descriptor.enumerable : null,
  listed: Object.keys(window).includes("__ZUNO_BOOTSTRAP__"),
  language: bootstrap ? bootstrap.settings.general.language : null,
  userCss: bootstrap ? bootstrap.userCss : null,
};
await invoke("log_ui_message", { level: "warn", message: "theme probe " + JSON.stringify(report) });
await invoke("app_ready");
