// The program's page as the driver sees it: a command called through the page's own bridge,
// and the page settled (its splash gone and its root rendered).
import { waitFor } from "./processes.js";

// The page is up: the splash has gone and the root has content.
export const pageSettled =
  "return document.getElementById('splash-screen') === null && document.getElementById('root').childElementCount > 0";

// The page has made its first commit (so it has told the core it is ready); its splash may still
// show, for its minimum time, over the root.
export const pageRendered = "return document.getElementById('root')?.childElementCount > 0";

/**
 * Calls a command through the page's own bridge and gives its result (a rejection fails).
 * @param {import("webdriver").Client} client
 * @param {string} command
 * @param {Record<string, unknown>} [args]
 */
export async function invoke(client, command, args = {}) {
  const outcome = await client.executeAsyncScript(
    `const done = arguments[arguments.length - 1];
     window.__ZUNO_IPC__.invoke(arguments[0], arguments[1]).then(
       (value) => done({ ok: true, value }), (error) => done({ ok: false, error: String(error?.message ?? error) }));`,
    [command, args],
  );
  if (!outcome.ok) throw new Error(`${command} was refused: ${outcome.error}`);
  return outcome.value;
}

/**
 * Waits until the page has settled, after a start or a reload.
 * @param {import("webdriver").Client} client
 * @param {string} [what]
 */
export function waitForPage(client, what = "the splash to go and the root to render") {
  return waitFor(() => client.executeScript(pageSettled, []), 20_000, what, 200);
}

/**
 * Waits until the page has rendered, for what needs its bridge but not its pointer or keys.
 * @param {import("webdriver").Client} client
 * @param {string} [what]
 */
export function waitForRender(client, what = "the root to render") {
  return waitFor(() => client.executeScript(pageRendered, []), 20_000, what, 50);
}

/** The WebDriver key under which an element reference is given. */
export const elementKey = "element-6066-11e4-a52e-4f735466cecf";

/** Whether a WebDriver error is the driver's "stale element reference". */
const isStaleElementError = (error) => error?.name === "stale element reference" || /stale element/i.test(String(error?.message ?? ""));

/**
 * The one element the selector finds, waited for.
 * @param {import("webdriver").Client} client
 * @param {string} selector
 */
export async function element(client, selector) {
  return waitFor(
    async () => {
      let found;
      try {
        found = await client.findElements("css selector", selector);
      } catch (error) {
        // The driver fails the whole lookup when an element it matched is removed while it
        // answers (a virtual list drawing its rows again after a scroll): look again.
        if (isStaleElementError(error)) return undefined;
        throw error;
      }
      return found.length === 1 ? found[0][elementKey] : undefined;
    },
    10_000,
    selector,
    100,
  );
}

/**
 * Clicks an element as a user would; while a toast or another passing layer lies over its centre
 * (the driver answers "element click intercepted"), the click is tried again, for up to 10 s.
 * @param {import("webdriver").Client} client
 * @param {string} id the element's reference
 */
export async function clickUnobscured(client, id) {
  const end = Date.now() + 10_000;
  for (;;) {
    try {
      await client.elementClick(id);
      return;
    } catch (error) {
      if (!String(error?.message ?? error).includes("element click intercepted") || Date.now() > end) throw error;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
  }
}

/**
 * Sends the page's router to `path`, as a link inside the page would (a new history entry).
 * @param {import("webdriver").Client} client
 * @param {string} path
 */
export async function goTo(client, path) {
  await client.executeScript(
    `const link = document.createElement("a");
     link.href = arguments[0];
     link.style.display = "none";
     link.addEventListener("click", (event) => {
       event.preventDefault();
       link.remove();
       history.pushState({ ...history.state, __TSR_index: (history.state?.__TSR_index ?? 0) + 1, key: String(Math.random()) }, "", arguments[0]);
     });
     document.body.append(link);
     link.click();
     return null;`,
    [path],
  );
}
