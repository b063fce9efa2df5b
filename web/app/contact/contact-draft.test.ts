import { beforeEach, describe, expect, it, vi } from "vitest";

import type { ContactDraft, ContactRequest } from "../../ipc/generated/wire-types";
import { contactRequestKey, createDraftLoader, type DraftView } from "./contact-draft";

vi.mock("../../ipc/bridge.js", () => ({ invoke: () => Promise.resolve(null) }));

beforeEach(() => {
  vi.spyOn(console, "warn").mockImplementation(() => {});
});

const request = (over: Partial<ContactRequest> = {}): ContactRequest => ({ kind: "problem", errorCode: null, includeDetails: true, ...over });
const draft = (subject: string): ContactDraft => ({ address: "a@b", subject, body: "" });

/** A draft fetcher whose replies the test settles one by one. */
function pendingFetcher() {
  const pending: { request: ContactRequest; resolve: (d: ContactDraft) => void; reject: (e: unknown) => void }[] = [];
  const fetch = (r: ContactRequest) => new Promise<ContactDraft>((resolve, reject) => pending.push({ request: r, resolve, reject }));
  return { fetch, pending };
}

describe("the contact draft", () => {
  it.each<[string, ContactRequest, string]>([
    ["a code", request({ errorCode: "TRACK_NOT_FOUND" }), "problem\u0000TRACK_NOT_FOUND\u0000true"],
    ["no code is an empty part", request({ kind: "feedback", includeDetails: false }), "feedback\u0000\u0000false"],
  ])("the request key with %s", (_why, r, key) => {
    expect(contactRequestKey(r)).toBe(key);
  });

  it("shows the previous draft as refreshing, and drops a late reply for the old key", async () => {
    const { fetch, pending } = pendingFetcher();
    const views: DraftView[] = [];
    const loader = createDraftLoader(fetch, (v) => views.push(v));
    loader.request(request());
    pending[0]?.resolve(draft("with details"));
    await Promise.resolve();
    loader.request(request({ includeDetails: false }));
    loader.request(request());
    pending[2]?.resolve(draft("with details again"));
    await Promise.resolve();
    pending[1]?.resolve(draft("late, without details"));
    await Promise.resolve();
    expect(views.map((v) => [v.status, v.draft?.subject, v.refreshing])).toEqual([
      ["ready", "with details", false],
      ["ready", "with details", true],
      ["ready", "with details", true],
      ["ready", "with details again", false],
    ]);
  });

  it("the same key asks once; a failure shows failed; nothing is taken once the panel is gone", async () => {
    const { fetch, pending } = pendingFetcher();
    const views: DraftView[] = [];
    const loader = createDraftLoader(fetch, (v) => views.push(v));
    loader.request(request());
    loader.request(request());
    expect(pending).toHaveLength(1);
    pending[0]?.reject("Command contact_draft not found");
    await Promise.resolve();
    await Promise.resolve();
    expect(views.at(-1)?.status).toBe("failed");
    loader.request(request({ kind: "security" }));
    loader.dispose();
    pending[1]?.resolve(draft("too late"));
    await Promise.resolve();
    expect(views.map((v) => v.status)).toEqual(["failed", "loading"]);
  });
});
