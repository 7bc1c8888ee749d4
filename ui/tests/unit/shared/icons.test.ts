import { describe, expect, it } from "vitest";
import { iconChoice, iconNames } from "../../../src/shared/icon-names";
import { lineIcons } from "../../../src/shared/Icons";
import type { PictureName } from "../../../src/shared/pictures";

// As if only these 3D icons were drawn.
const drawn = new Set(["icon-bell", "icon-droplet", "icon-target"]);
const exists = (name: string): name is PictureName => drawn.has(name);

describe("icon drawing rule", () => {
  it.each([
    ["droplet", true, { picture: "icon-droplet" }],
    ["droplet", false, { line: "droplet" }],
    ["brain", true, { line: "brain" }],
    ["no-such-icon", true, { line: "bell" }],
    ["no-such-icon", false, { line: "bell" }],
    [null, true, { picture: "icon-bell" }],
    ["", false, { line: "bell" }],
  ])("%s (picture wanted: %s) draws %o", (name, picture, choice) => {
    expect(iconChoice(name, picture as boolean, exists)).toEqual(choice);
  });

  it("has a line drawing for each of the thirty names", () => {
    expect(iconNames).toHaveLength(30);
    for (const name of iconNames) expect(lineIcons[name], name).toBeTypeOf("function");
  });
});
