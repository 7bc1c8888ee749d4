import { describe, expect, it } from "vitest";
import { colorStyle, palette, swatch } from "../../../src/shared/palette";

describe("palette lookup", () => {
  it.each([
    ["", "lilac"],
    [null, "lilac"],
    ["nope", "lilac"],
    ["Lilac", "lilac"],
    ["cosmic-blue", "periwinkle"],
    ["mint-glass", "aqua"],
    ["golden-hour", "butter"],
    ["moonlight-silver", "cloud"],
    ["celestial-pink", "rose"],
    ["sky", "sky"],
    ["constructor", "lilac"],
  ])("%s draws in %s", (id, expected) => {
    expect(swatch(id).id).toBe(expected);
  });

  it("keeps its twelve entries in order", () => {
    expect(palette.map((s) => s.id)).toEqual([
      "butter", "peach", "coral", "rose", "lilac", "periwinkle",
      "sky", "aqua", "mint", "lime", "sand", "cloud",
    ]);
  });

  it("paints an element in an entry's three colours", () => {
    expect(colorStyle("mint-glass")).toEqual({ "--c-bg": "#B7EFE4", "--c-ink": "#0B4B41", "--c-mid": "#25B99E" });
  });
});
