import { describe, expect, it } from "vitest";
import { isFinished, statusHint, statusLabel, statusTone } from "../../src/main/screens/today/status";
import { headingLine } from "../../src/main/screens/today/heading";
import { TIPS, localDayNumber, tipIndex } from "../../src/main/screens/today/tips";
import { doneToday } from "../../src/main/screens/today/done-ring";
import { activeNotices, missedText } from "../../src/main/screens/today/notices";

describe("occurrence status words", () => {
  it.each([
    ["done", "Done", "success", true],
    ["dismissed", "Skipped", "plain", true],
    ["snoozed", "Snoozed", "warning", false],
    ["missed", "Missed", "plain", true],
    ["suppressed", "Quiet time", "plain", true],
    ["queued", "Waiting", "info", false],
    ["shown", "On screen", "info", false],
    ["upcoming", "Later", "plain", false],
    ["passed", "Missed", "plain", true],
    ["something-new", "Later", "plain", false],
  ])("%s reads %s in the %s tone, finished %s", (status, label, tone, finished) => {
    expect(statusLabel(status)).toBe(label);
    expect(statusTone(status)).toBe(tone);
    expect(isFinished(status)).toBe(finished);
  });

  it("has a hint for every status but the plain later one", () => {
    expect(statusHint("passed")).toBe("This time passed before the reminder was on, or while Ilvane was not running.");
    expect(statusHint("queued")).toBe("It shows after the reminder on screen, or when quiet hours end.");
    expect(statusHint("upcoming")).toBeNull();
  });
});

describe("heading counts", () => {
  const items = (...statuses: string[]) => statuses.map((status) => ({ status }));
  it.each([
    [items(), true, "You're all set for today"],
    [items("done", "passed", "suppressed", "dismissed", "missed"), true, "You're all set for today"],
    [items("done", "upcoming"), true, "One reminder to go"],
    [items("snoozed", "queued", "shown", "upcoming"), true, "4 reminders to go"],
    [items("upcoming"), false, "Let's add your first reminder"],
  ])("%j with reminders on %s", (agenda, anyEnabled, line) => {
    expect(headingLine(agenda, anyEnabled)).toBe(line);
  });
});

describe("tip of the day", () => {
  it.each([
    // Local midnight in Berlin is 23:00 UTC the day before in winter: the day number
    // changes at the local midnight.
    ["2026-01-01T00:30:00+01:00", 20454],
    ["2025-12-31T23:30:00+01:00", 20453],
    ["2026-07-01T00:10:00+02:00", 20635],
    ["1970-01-01T00:00:00+01:00", 0],
  ])("%s is local day %i", (iso, day) => {
    expect(localDayNumber(new Date(iso))).toBe(day);
    expect(tipIndex(new Date(iso))).toBe(day % 10);
  });

  it("has ten tips that name Ctrl, never Cmd", () => {
    expect(TIPS).toHaveLength(10);
    expect(TIPS[0]).toBe("Press the search shortcut (Ctrl + F) on Reminders to find one fast.");
    expect(TIPS.join(" ")).not.toMatch(/Cmd/);
  });
});

describe("done today", () => {
  it.each([
    [0, 0, 0, "0 of 0 done today", "Your first tick is the best one."],
    [0, 4, 0, "0 of 4 done today", "Your first tick is the best one."],
    [1, 4, 0.25, "1 of 4 done today", "Nice pace, keep going."],
    [4, 4, 1, "4 of 4 done today", "Everything done. Lovely."],
    [5, 4, 1.25, "5 of 4 done today", "Everything done. Lovely."],
  ])("%i of %i", (done, total, value, label, line) => {
    expect(doneToday(done, total)).toEqual({ value, label, line });
  });
});

describe("notices", () => {
  const base = { pausedUntil: null, nowSec: 1000, inQuietHours: false, missed: 0, missedAcknowledged: false };
  it.each([
    [{}, []],
    [{ pausedUntil: 2000 }, ["paused"]],
    [{ pausedUntil: 1000 }, []],
    [{ pausedUntil: 2000, inQuietHours: true }, ["paused"]],
    [{ inQuietHours: true, missed: 2 }, ["quiet", "missed"]],
    [{ pausedUntil: 2000, missed: 1 }, ["paused", "missed"]],
    [{ missed: 3, missedAcknowledged: true }, []],
  ])("%j", (over, expected) => {
    expect(activeNotices({ ...base, ...over })).toEqual(expected);
  });

  it("counts missed reminders in words", () => {
    expect(missedText(1)).toBe("1 reminder slipped by while Ilvane was closed or your computer was asleep.");
    expect(missedText(3)).toBe("3 reminders slipped by while Ilvane was closed or your computer was asleep.");
  });
});
