import { describe, expect, it } from "vitest";
import type { FocusState } from "../../../src/shared/api";
import { countdown } from "../../../src/shared/format";
import { timerView } from "../../../src/timer/view";

const now = 1_800_000_000_000;
const minute = 60_000;

function focus(over: Partial<FocusState>): FocusState {
  return {
    phase: "focus", running: true, endsAt: now + 10 * minute, remainingMs: 25 * minute, durationMs: 25 * minute,
    startedAt: now - 15 * minute, completedInCycle: 0, nextPhase: "short_break", ...over,
  };
}

describe("timer view", () => {
  it("shows nothing without a state or while resting", () => {
    expect(timerView(null, now)).toBeNull();
    expect(timerView(focus({ phase: "idle", running: false, endsAt: null }), now)).toBeNull();
  });

  it.each([
    ["running focus", {}, "Focus", "lilac", "icon-target", 10 * minute, 0.6],
    ["paused focus", { running: false, endsAt: null, remainingMs: 5 * minute }, "Focus", "lilac", "icon-target", 5 * minute, 0.8],
    ["short break", { phase: "short_break", durationMs: 5 * minute, endsAt: now + minute }, "Break", "mint", "icon-coffee", minute, 0.8],
    ["long break", { phase: "long_break", durationMs: 20 * minute, endsAt: now + 20 * minute }, "Long break", "mint", "icon-coffee", 20 * minute, 0],
    ["past its end", { endsAt: now - 700 }, "Focus", "lilac", "icon-target", -700, 1],
    ["no duration", { durationMs: 0, running: false, endsAt: null, remainingMs: 0 }, "Focus", "lilac", "icon-target", 0, 1],
  ] as [string, Partial<FocusState>, string, string, string, number, number][])(
    "%s",
    (_name, over, label, gradientId, picture, remainingMs, progress) => {
      const view = timerView(focus(over), now)!;
      expect(view).toMatchObject({ label, gradientId, picture, remainingMs });
      expect(view.progress).toBeCloseTo(progress, 6);
    },
  );

  it("reads 01:02 with 61.2 s left and 00:00 once the end has passed", () => {
    expect(countdown(timerView(focus({ endsAt: now + 61_200 }), now)!.remainingMs)).toBe("01:02");
    expect(countdown(timerView(focus({ endsAt: now - 700 }), now)!.remainingMs)).toBe("00:00");
  });
});
