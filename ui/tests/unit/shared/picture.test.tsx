import { cleanup, render } from "@testing-library/preact";
import { afterEach, describe, expect, it } from "vitest";
import { Icon } from "../../../src/shared/Icons";
import { Picture } from "../../../src/shared/Picture";
import { type PictureName, pictureNames, pictureUrl } from "../../../src/shared/pictures";

afterEach(cleanup);

describe("picture table", () => {
  it("carries the four small pictures inline and the rest as files", () => {
    const inline = pictureNames.filter((n) => pictureUrl(n)?.startsWith("data:image/webp;base64,"));
    expect(inline.sort()).toEqual(["icon-receipt", "icon-sparkles", "status-none-done", "status-paused"]);
    for (const name of pictureNames.filter((n) => !inline.includes(n))) expect(pictureUrl(name), name).toMatch(/\.webp$/);
  });

  it.each([
    ["illustration", "all-done", undefined, 150, 120],
    ["focus", "focus-ready", undefined, 64, 56],
    ["icon", "icon-leaf", undefined, 28, 28],
    ["icon", "icon-leaf", 40, 40, 40],
  ] as const)("draws a %s (%s, size %s) decoratively at %i x %i", (kind, name, size, width, height) => {
    const { container } = render(<Picture name={name} kind={kind} size={size} />);
    const img = container.querySelector("img")!;
    // Not being draggable is checked in the browser: this DOM has no draggable property.
    expect([img.getAttribute("alt"), img.width, img.height]).toEqual(["", width, height]);
  });

  it("draws nothing for a picture that is not there", () => {
    expect(render(<Picture name={"icon-brain" as PictureName} />).container.innerHTML).toBe("");
  });

  it.each([
    ["droplet", "img"],
    ["brain", "svg"],
    ["nonsense", "svg"],
  ])("an icon named %s wanted as a picture draws an %s", (name, tag) => {
    const { container } = render(<Icon name={name} picture />);
    expect(container.firstElementChild?.tagName.toLowerCase()).toBe(tag);
  });
});
