import { describe, expect, it } from "vitest";
import { textOr } from "../../../src/shared/errors";

describe("refusal text", () => {
  it.each([
    ["That reminder no longer exists.", "That reminder no longer exists."],
    [new Error("Add at least one time."), "Add at least one time."],
    ["", "Could not save the reminder."],
    [new Error(""), "Could not save the reminder."],
    [{ code: 5 }, "Could not save the reminder."],
    [undefined, "Could not save the reminder."],
  ])("%j", (reason, text) => {
    expect(textOr(reason, "Could not save the reminder.")).toBe(text);
  });
});
