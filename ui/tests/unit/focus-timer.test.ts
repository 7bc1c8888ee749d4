import { describe, expect, it } from "vitest";
import { cycle } from "../../src/main/screens/focus/cycle";
import { lastShown, switchedDisplay } from "../../src/main/store-timer-display";
import { commitLength, lengthRows } from "../../src/main/screens/focus/lengths";
import { focusPicture, heading, lineSentences, offeredType, typeMinutes } from "../../src/main/screens/focus/phases";
import { customMinutes, progress, remainingMs, shownDuration } from "../../src/main/screens/focus/timer";
import { todayLine } from "../../src/main/screens/focus/today-line";
import type { FocusState } from "../../src/shared/records";

const rest: FocusState = {
  phase: "idle",
  running: false,
  endsAt: null,
  remainingMs: 1_500_000,
  durationMs: 1_500_000,
  startedAt: null,
  completedInCycle: 0,
  nextPhase: "focus",
};
const now = 1_797_494_400_000;
const running: FocusState = { ...rest, phase: "focus", running: true, startedAt: now - 600_000, endsAt: now + 900_000 };
const paused: FocusState = { ...running, running: false, endsAt: null, remainingMs: 420_000 };

describe("ring time", () => {
  it.each([
    ["resting with no custom minutes", rest, 25, 1_500_000, 1_500_000, 0],
    ["resting with 10 custom minutes", rest, 10, 600_000, 600_000, 0],
    ["running, 15 of 25 minutes left", running, 25, 1_500_000, 900_000, 0.4],
    ["running past its end", { ...running, endsAt: now - 5_000 }, 25, 1_500_000, 0, 1],
    ["paused with 7 minutes left", paused, 25, 1_500_000, 420_000, 0.72],
    ["a phase of no length", { ...paused, durationMs: 0, remainingMs: 0 }, 25, 0, 0, 1],
  ])("%s", (_, state, idleMinutes, duration, remaining, shown) => {
    expect(shownDuration(state, idleMinutes)).toBe(duration);
    const left = remainingMs(state, now, idleMinutes);
    expect(left).toBe(remaining);
    expect(progress(state, left)).toBeCloseTo(shown, 6);
  });

  it.each([
    ["", undefined],
    ["  ", undefined],
    ["0", undefined],
    ["-3", undefined],
    ["abc", undefined],
    ["0.4", undefined],
    ["12", 12],
    ["12.6", 13],
    ["500", 240],
  ])("custom minutes %j start %s", (text, minutes) => {
    expect(customMinutes(text)).toBe(minutes);
  });
});

describe("phase words", () => {
  const settings = { focusMinutes: 50, shortBreakMinutes: 10, longBreakMinutes: 300 };
  it("gives each type its own length within the timer's bounds", () => {
    expect(typeMinutes("focus", settings)).toBe(50);
    expect(typeMinutes("idle", settings)).toBe(50);
    expect(typeMinutes("short_break", settings)).toBe(10);
    expect(typeMinutes("long_break", settings)).toBe(240);
  });

  it.each([
    [rest, "Ready when you are", "focus-ready"],
    [running, "You're in the zone", "focus-running"],
    [{ ...running, phase: "short_break" as const }, "Enjoy the break", "focus-short-break"],
    [{ ...running, phase: "long_break" as const }, "Enjoy the break", "focus-long-break"],
    [paused, "Paused for now", "focus-paused"],
    [{ ...paused, phase: "long_break" as const }, "Paused for now", "focus-paused"],
  ])("%j reads %s with %s", (state, line, picture) => {
    expect(heading(state)).toBe(line);
    expect(focusPicture(state)).toBe(picture);
  });

  it("offers the type the timer chose next while resting", () => {
    expect(offeredType({ phase: "idle", nextPhase: "long_break" })).toBe("long_break");
    expect(offeredType({ phase: "idle", nextPhase: "idle" as never })).toBe("focus");
  });

  it("puts each sentence of a phase line on its own line", () => {
    expect(lineSentences("Stand up, stretch, breathe.")).toEqual(["Stand up, stretch, breathe."]);
    expect(lineSentences("Step away properly. You earned it.")).toEqual(["Step away properly.", "You earned it."]);
  });
});

describe("cycle towards the long break", () => {
  it.each([
    [0, 4, "idle", "Long break after 4 focus sessions", "oooo"],
    [0, 4, "focus", "0 of 4 focus sessions done · then a long break", "Cooo"],
    [5, 4, "idle", "1 of 4 focus sessions done · then a long break", "Dooo"],
    [5, 4, "focus", "1 of 4 focus sessions done · then a long break", "DCoo"],
    [3, 4, "short_break", "3 of 4 focus sessions done · then a long break", "DDDo"],
    [4, 4, "long_break", "Long break after 4 focus sessions", "oooo"],
    [7, 1, "idle", "1 of 2 focus sessions done · then a long break", "Do"],
  ] as const)("%i done, every %i, during %s", (done, every, phase, line, dots) => {
    const c = cycle(done, every, phase);
    expect(c.line).toBe(line);
    expect(c.dots.map((d) => (d === "done" ? "D" : d === "current" ? "C" : "o")).join("")).toBe(dots);
  });
});

describe("session lengths", () => {
  const row = (label: string) => lengthRows.find((r) => r.label === label)!;
  it.each([
    ["Long break every", "13", 4, undefined, "4"],
    ["Long break every", "1", 4, undefined, "4"],
    ["Long break every", "6", 4, 6, "6"],
    ["Long break every", "4", 4, undefined, "4"],
    ["Focus", "", 25, undefined, "25"],
    ["Focus", "abc", 25, undefined, "25"],
    ["Focus", "44.6", 25, 45, "45"],
    ["Focus", "240", 25, 240, "240"],
    ["Focus", "241", 25, undefined, "25"],
    ["Short break", "120", 5, 120, "120"],
    ["Short break", "200", 5, undefined, "5"],
    ["Long break", "0", 15, undefined, "15"],
  ])("%s typed %j over %i", (label, text, stored, store, show) => {
    expect(commitLength(row(label), text, stored)).toEqual(store === undefined ? { show } : { store, show });
  });
});

describe("floating timer switch", () => {
  it("turns back on to the last way the timer was shown", () => {
    let remembered = lastShown(undefined, "menubar");
    remembered = lastShown(remembered, "off");
    expect(switchedDisplay(true, remembered)).toBe("menubar");
    expect(switchedDisplay(false, remembered)).toBe("off");
    expect(switchedDisplay(true, lastShown(undefined, "off"))).toBe("widget");
  });
});

describe("today line", () => {
  const day = (focusSessions: number, focusMinutes: number) => ({
    date: "2026-12-17",
    done: 0,
    dismissed: 0,
    snoozed: 0,
    missed: 0,
    focusMinutes,
    focusSessions,
  });
  it.each([
    [[day(3, 90), day(1, 25)], 115, "1 session today · 25 min today · 115 min this week"],
    [[day(0, 0), day(2, 50)], 50, "2 sessions today · 50 min today · 50 min this week"],
    [[], 0, "0 sessions today · 0 min today · 0 min this week"],
  ])("%#", (days, weekFocusMinutes, line) => {
    expect(todayLine({ days, weekFocusMinutes })).toBe(line);
  });
});
