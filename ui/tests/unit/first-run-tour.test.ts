import { describe, expect, it } from "vitest";
import { FLIGHT_POINTS, flightFrames } from "../../src/main/first-run/flight";
import { cardWidth, placeCard, type Rect, ring } from "../../src/main/first-run/placement";
import { GIVE_UP_FRAMES, look, SETTLE_FRAMES } from "../../src/main/first-run/spotlight";
import { TOUR_STEPS } from "../../src/main/first-run/tour-steps";

const win = { w: 1120, h: 740 };
const card = { w: cardWidth(win.w), h: 220 };

describe("tour card placement", () => {
  it.each<[string, Rect, string, number, number, number | null]>([
    // target box (before the ring's 8 px), side, x, y, arrow
    ["near the top edge goes below", { x: 480, y: 20, w: 160, h: 40 }, "below", 380, 84, 180],
    ["near the bottom edge goes above", { x: 480, y: 660, w: 160, h: 40 }, "above", 380, 416, 180],
    ["near the left edge, arrow kept 28 px in", { x: 4, y: 20, w: 24, h: 24 }, "below", 16, 68, 28],
    ["near the right edge, arrow kept 28 px in", { x: 1096, y: 20, w: 20, h: 24 }, "below", 744, 68, 332],
    ["a tall target on the left edge goes right", { x: 16, y: 40, w: 200, h: 660 }, "right", 240, 260, null],
    ["a tall target on the right edge goes left", { x: 900, y: 40, w: 200, h: 660 }, "left", 516, 260, null],
    ["too large to avoid: the middle without arrow", { x: 40, y: 40, w: 1040, h: 660 }, "middle", 380, 260, null],
  ])("%s", (_name, target, side, x, y, arrowX) => {
    expect(placeCard(ring(target), card, win)).toEqual({ side, x, y, arrowX });
  });

  it("puts the card in the middle without a target and narrows it in a small window", () => {
    expect(placeCard(null, card, win)).toEqual({ side: "middle", x: 380, y: 260, arrowX: null });
    expect(cardWidth(300)).toBe(268);
  });

  it("prefers above to a side when both leave the target clear", () => {
    // Clear below is impossible (the window ends), above and right are both clear.
    const p = placeCard(ring({ x: 300, y: 500, w: 100, h: 220 }), card, win);
    expect(p.side).toBe("above");
  });
});

describe("spotlight polling", () => {
  const a = { x: 10, y: 10, w: 50, h: 20 };
  const b = { x: 10, y: 14, w: 50, h: 20 };
  it.each([
    ["first sight waits for a second look", 1, a, null, "wait"],
    ["still moving waits", 2, b, a, "wait"],
    ["the same box twice is found", 3, b, { ...b }, "found"],
    ["still moving at the settle frame is taken", SETTLE_FRAMES, a, b, "found"],
    ["no target yet keeps looking", SETTLE_FRAMES + 10, null, null, "wait"],
    ["no target at the last frame gives up", GIVE_UP_FRAMES, null, null, "none"],
  ] as const)("%s", (_name, frame, box, previous, kind) => {
    expect(look(frame, box, previous).kind).toBe(kind);
  });
});

describe("tour steps", () => {
  it("walks six steps across the screens with the Linux words", () => {
    expect(TOUR_STEPS.map((s) => s.screen)).toEqual(["today", "today", "reminders", "focus", "progress", "today"]);
    expect(TOUR_STEPS[1].tip).toBe("Shortcut: Ctrl+N from anywhere.");
    expect(TOUR_STEPS[2].tip).toBe("Search with Ctrl+F.");
    expect(TOUR_STEPS[5].text).toContain("keeps Ilvane running from the system tray, so you never miss one.");
  });
});

describe("envelope flight", () => {
  it("starts at the given point, lands in place at its resting size, with 49 points in order", () => {
    const frames = flightFrames({ x: 500, y: 800 }, { x: 40, y: 60 }, { bow: 0.3, turns: 1.5, scaleFrom: 3, scaleTo: 1 });
    expect(frames).toHaveLength(FLIGHT_POINTS);
    expect(frames[0]).toEqual({ offset: 0, transform: "translate(460.00px, 740.00px) rotate(540.0deg) scale(3.000)" });
    expect(frames.at(-1)).toEqual({ offset: 1, transform: "translate(0.00px, 0.00px) rotate(0.0deg) scale(1.000)" });
    expect(frames.every((f, i) => i === 0 || f.offset > frames[i - 1].offset)).toBe(true);
  });
});
