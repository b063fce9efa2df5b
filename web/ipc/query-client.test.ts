import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

import { toastStore } from "../ui/toast-store";
import { validSettingsSeed, validUserCssSeed, takeOnce } from "./bootstrap-seeds";
import { IpcError } from "./ipc-error";
import { createQueryClient } from "./query-client";
import { chooseStartLanguage } from "../i18n/languages";

vi.mock("./bridge.js", () => ({ invoke: () => Promise.resolve(null) }));

beforeEach(() => {
  vi.useFakeTimers({ now: 0 });
  vi.spyOn(console, "error").mockImplementation(() => {});
  toastStore.setState({ toasts: [] });
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const messages = () => toastStore.getState().toasts.map((entry) => entry.message);

describe("the query cache", () => {
  it("retries a failing query twice, 1 s then 2 s apart, then reports it once", async () => {
    const client = createQueryClient();
    const attempts: number[] = [];
    const settled = client
      .fetchQuery({
        queryKey: ["failing"],
        queryFn: () => {
          attempts.push(Date.now());
          return Promise.reject(new IpcError({ code: "DB_FIND_TRACKS_FAILED", severity: "high" }));
        },
      })
      .catch((error: unknown) => error);
    await vi.advanceTimersByTimeAsync(5000);
    expect(await settled).toBeInstanceOf(IpcError);
    expect(attempts).toEqual([0, 1000, 3000]);
    expect(messages()).toEqual(["Couldn't read tracks from the library."]);
  });

  it.each<[string, Record<string, unknown> | undefined, unknown, string[]]>([
    ["suppressErrorToast shows nothing", { suppressErrorToast: true, errorMessage: "x" }, { code: "NOT_FOUND" }, []],
    ["NOT_FOUND with notFoundMessage shows it", { notFoundMessage: "Gone", errorMessage: "Broken" }, { code: "NOT_FOUND" }, ["Gone"]],
    ["another code skips notFoundMessage for errorMessage", { notFoundMessage: "Gone", errorMessage: "Broken" }, { code: "QUEUE_FULL" }, ["Broken"]],
    ["no metadata: presentError with the load fallback", undefined, { code: "NOT_FOUND", severity: "high" }, ["Error loading data"]],
  ])("the handler's choice: %s", async (_why, meta, rejection, shown) => {
    const client = createQueryClient();
    await client
      .fetchQuery({ queryKey: ["q"], meta, retry: false, queryFn: () => Promise.reject(new IpcError(rejection)) })
      .catch(() => {});
    expect(messages()).toEqual(shown);
  });

  it("a mutation is not retried, and the cache's handler runs before the mutation's own", async () => {
    const client = createQueryClient();
    const order: string[] = [];
    let calls = 0;
    const observer = client.getMutationCache().build(client, {
      mutationFn: () => {
        calls += 1;
        return Promise.reject(new IpcError({ code: "QUEUE_FULL", severity: "warning" }));
      },
      onError: () => {
        order.push(`own after ${messages().length} toast`);
      },
    });
    await observer.execute(undefined).catch(() => {});
    expect(calls).toBe(1);
    expect(order).toEqual(["own after 1 toast"]);
  });
});

describe("the bootstrap seeds", () => {
  const groups = { general: { language: "pt-BR" }, playback: {}, audio: {}, library: {}, appearance: {}, layout: {}, lyrics: {}, online: {}, advanced: {} };
  const { advanced: _left, ...missing } = groups;
  void _left;
  it.each<[string, unknown, boolean]>([
    ["all nine groups", groups, true],
    ["a group missing", missing, false],
    ["a null group", { ...groups, lyrics: null }, false],
    ["not an object", "settings", false],
  ])("settings: %s", (_why, seed, valid) => {
    expect(validSettingsSeed(seed) !== undefined).toBe(valid);
  });

  it("an incomplete settings seed still names the start language", () => {
    expect(chooseStartLanguage({ settings: missing }, "en-US")).toBe("pt-BR");
  });

  it.each<[string, unknown, boolean]>([
    ["booleans and texts", { enabled: true, safeMode: false, global: "a{}", theme: null }, true],
    ["a non-boolean field", { enabled: "yes", safeMode: false, global: null, theme: null }, false],
    ["a number for a text", { enabled: true, safeMode: false, global: 3, theme: null }, false],
    ["null", null, false],
  ])("user stylesheet: %s", (_why, seed, valid) => {
    expect(validUserCssSeed(seed) !== undefined).toBe(valid);
  });

  it("a seed is taken once", () => {
    const take = takeOnce(() => validSettingsSeed(groups));
    expect(take()).toBe(groups);
    expect(take()).toBeUndefined();
  });
});
