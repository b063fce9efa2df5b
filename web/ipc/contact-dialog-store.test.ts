import { describe, expect, it } from "vitest";

import { contactDialogStore } from "./contact-dialog-store";

describe("the contact dialog's target", () => {
  it.each<[string, string | null, string | null]>([
    ["a well-formed code is kept", "TRACK_NOT_FOUND", "TRACK_NOT_FOUND"],
    ["a malformed code becomes null", "track_not_found", null],
    ["no code stays null", null, null],
  ])("%s", (_why, given, kept) => {
    contactDialogStore.getState().open({ kind: "problem", errorCode: given });
    expect(contactDialogStore.getState().target).toEqual({ kind: "problem", errorCode: kept });
  });

  it("changing the kind drops the code; closing clears the target", () => {
    contactDialogStore.getState().open({ kind: "problem", errorCode: "QUEUE_FULL" });
    contactDialogStore.getState().setKind("feedback");
    expect(contactDialogStore.getState().target).toEqual({ kind: "feedback", errorCode: null });
    contactDialogStore.getState().close();
    expect(contactDialogStore.getState().target).toBeNull();
  });
});
