// Waiting for the tour's target to stop moving: one look per animation frame.
import type { Rect } from "./placement";

// A target seen this long is taken as it is, even if it still moves.
export const SETTLE_FRAMES = 70;
// A target not found by then is not coming.
export const GIVE_UP_FRAMES = 140;

type Look = { kind: "wait" } | { kind: "found"; box: Rect } | { kind: "none" };

function sameBox(a: Rect | null, b: Rect | null): boolean {
  return a !== null && b !== null && a.x === b.x && a.y === b.y && a.w === b.w && a.h === b.h;
}

// `frame` counts from 1; `box` is this frame's target box (null without a target) and
// `previous` the last frame's.
export function look(frame: number, box: Rect | null, previous: Rect | null): Look {
  if (box && (sameBox(box, previous) || frame >= SETTLE_FRAMES)) return { kind: "found", box };
  if (frame >= GIVE_UP_FRAMES) return { kind: "none" };
  return { kind: "wait" };
}
