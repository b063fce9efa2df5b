// The contact dialog on the gallery: drafts follow the request, stale replies are dropped, and
// failures leave the address to write to.
import { defaultToastDuration, toastExitMs } from "../../../ui/toast-store";
import { expect, test } from "../fixtures";

const address = process.env.ZUNO_CONTACT_ADDRESS || "contact@zuno.example";
const drafts = async (fake: { calls(): Promise<{ command: string; args: Record<string, unknown> }[]> }) =>
  (await fake.calls()).filter((call) => call.command === "contact_draft").map((call) => call.args.request);

test.beforeEach(async ({ page, fake, gallery }) => {
  // Each draft names the request it answers, numbered in call order.
  await page.goto(`${gallery}/start/contact`);
  await page.evaluate(() => {
    let n = 0;
    const core = (window as unknown as { __ZUNO_FAKE__: { core: { reply(c: string, v: unknown): void } } }).__ZUNO_FAKE__.core;
    core.reply("contact_draft", ({ request }: { request: { kind: string; includeDetails: boolean } }) => {
      n += 1;
      return { address: "reports@zuno.example", subject: `#${n} ${request.kind} ${request.includeDetails ? "with" : "without"} details`, body: "body" };
    });
  });
  void fake;
});

test("Report on a TRACK_NOT_FOUND toast asks a draft with that code; another kind asks again without", async ({ page, fake }) => {
  // The toast lies over the dialog's close button until it has closed itself: on the test's
  // clock, which otherwise runs as the wall clock does, its time is run at the end.
  await page.clock.install();
  await page.locator("#report-high").click();
  await page.locator("[data-zuno=toast]").getByRole("button", { name: "Report" }).click();
  const dialog = page.locator("[data-zuno=contact-dialog]");
  await expect(dialog.getByRole("textbox", { name: "Subject" })).toHaveValue("#1 problem with details");
  await dialog.getByRole("radio", { name: /Feedback or an idea/ }).check();
  await expect(dialog.getByRole("textbox", { name: "Subject" })).toHaveValue("#2 feedback with details");
  expect(await drafts(fake)).toEqual([
    { kind: "problem", errorCode: "TRACK_NOT_FOUND", includeDetails: true },
    { kind: "feedback", errorCode: null, includeDetails: true },
  ]);
  await expect(dialog.locator("[data-zuno-part=address]")).toHaveText("reports@zuno.example");
  await expect(dialog).toContainText("Screenshots help");
  await page.clock.runFor(defaultToastDuration + toastExitMs);
  await dialog.locator("[data-zuno-part=close]").click();
  await expect(dialog).toHaveCount(0);
});

test("the details switch dims the previous draft, and a late reply for the old key is ignored", async ({ page, fake }) => {
  await page.locator("#report-high").click();
  await page.locator("[data-zuno=toast]").getByRole("button", { name: "Report" }).click();
  const dialog = page.locator("[data-zuno=contact-dialog]");
  const subject = dialog.getByRole("textbox", { name: "Subject" });
  await expect(subject).toHaveValue("#1 problem with details");
  await fake.hold("contact_draft");
  const details = dialog.getByRole("switch");
  await details.click();
  await expect(dialog.locator("[data-zuno-part=preview]")).toHaveAttribute("data-refreshing", "true");
  await expect(subject).toHaveValue("#1 problem with details");
  await details.click();
  await expect.poll(async () => (await drafts(fake)).length).toBe(3);
  // Released in call order: the reply for "without details" comes first and is stale.
  await fake.release("contact_draft");
  await expect(subject).toHaveValue("#3 problem with details");
  await expect(dialog.locator("[data-zuno-part=preview]")).not.toHaveAttribute("data-refreshing", "true");
});

test("a failed draft shows the maker's address; a cancelled diagnostics save shows nothing", async ({ page, fake }) => {
  await fake.reject("contact_draft", "Command contact_draft not found");
  await fake.reply("export_diagnostics", false);
  await page.locator("#report-high").click();
  await page.locator("[data-zuno=toast]").getByRole("button", { name: "Report" }).click();
  const dialog = page.locator("[data-zuno=contact-dialog]");
  await expect(dialog.getByRole("alert")).toHaveText(`Couldn't prepare the message. You can still write to ${address}.`);
  await expect(dialog.getByRole("button", { name: "Open in my mail app" })).toBeDisabled();
  const toastsBefore = await page.locator("[data-zuno=toast]").count();
  await dialog.getByRole("button", { name: "Save diagnostics file…" }).click();
  await expect.poll(async () => (await fake.calls()).some((c) => c.command === "export_diagnostics")).toBe(true);
  await expect(page.locator("[data-zuno=toast]")).toHaveCount(toastsBefore);
});

test("the last-resort screen's Report shows a problem panel with the error's code and no choice", async ({ page, fake }) => {
  await page.locator("#break").click();
  const boundary = page.locator("[data-zuno=app-error-boundary]");
  await boundary.getByRole("button", { name: "Report this problem" }).click();
  const panel = boundary.locator("[data-zuno=contact-panel]");
  await expect(panel).toHaveAttribute("data-kind", "problem");
  await expect(panel.getByRole("radio")).toHaveCount(0);
  await expect(panel.getByRole("textbox", { name: "Subject" })).toHaveValue("#1 problem with details");
  expect(await drafts(fake)).toEqual([{ kind: "problem", errorCode: "DB_FIND_TRACKS_FAILED", includeDetails: true }]);
});
