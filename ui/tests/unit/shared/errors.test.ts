import { describe, expect, it } from "vitest";
import { errorText, generalFailure } from "../../../src/shared/errors";

describe("failure text", () => {
  it.each([
    ["That reminder no longer exists.", "That reminder no longer exists."],
    [new Error("Reminder not found."), "Reminder not found."],
    [{ message: "not an Error" }, generalFailure],
    [undefined, generalFailure],
    [42, generalFailure],
    ["", generalFailure],
    [new Error(""), generalFailure],
  ])("%o shows %s", (reason, text) => {
    expect(errorText(reason)).toBe(text);
  });
});
