import { describe, expect, it } from "vitest";
import { inQuietHours, moveOutOfQuiet, quietTimes } from "../../../src/main/editor/quiet";
import { anotherTime, defaultSlot, slotForTime } from "../../../src/main/editor/slots";
import { at, form, quiet, settings } from "./editor-fixture";

describe("default slot", () => {
  it.each([
    ["10:07", settings, { date: "2026-12-16", time: "10:30" }],
    ["10:15", settings, { date: "2026-12-16", time: "10:30" }],
    ["10:16", settings, { date: "2026-12-16", time: "11:00" }],
    ["09:45", settings, { date: "2026-12-16", time: "10:00" }],
    ["22:15", settings, { date: "2026-12-16", time: "22:30" }],
    ["22:20", settings, { date: "2026-12-17", time: "09:00" }],
    ["22:20", { ...settings, workingStart: "08:15" }, { date: "2026-12-17", time: "08:15" }],
    ["22:20", { ...settings, workingEnabled: false, workingStart: "08:15" }, { date: "2026-12-17", time: "09:00" }],
    ["23:50", settings, { date: "2026-12-17", time: "09:00" }],
    // Rounded into quiet hours that start early in the evening.
    ["20:50", quiet("21:00", "07:00"), { date: "2026-12-17", time: "09:00" }],
    ["20:10", quiet("21:00", "07:00"), { date: "2026-12-16", time: "20:30" }],
  ])("at %s", (now, s, slot) => {
    expect(defaultSlot(at(now), s)).toEqual(slot);
  });

  it("counts seconds when rounding up", () => {
    const now = at("10:15");
    now.setSeconds(30);
    expect(defaultSlot(now, settings)).toEqual({ date: "2026-12-16", time: "11:00" });
  });
});

describe("slot for a time", () => {
  it.each([
    ["10:00", "15:00", { date: "2026-12-16", time: "15:00" }],
    ["14:45", "15:00", { date: "2026-12-16", time: "15:00" }],
    // Less than a quarter of an hour away: what today still offers.
    ["14:50", "15:00", { date: "2026-12-16", time: "15:30" }],
    ["16:00", "09:00", { date: "2026-12-16", time: "16:30" }],
    // Nothing left today: the same time tomorrow.
    ["22:40", "09:30", { date: "2026-12-17", time: "09:30" }],
    ["22:40", "23:00", { date: "2026-12-16", time: "23:00" }],
    ["22:40", "22:50", { date: "2026-12-17", time: "22:50" }],
  ])("at %s asking for %s", (now, wanted, slot) => {
    expect(slotForTime(wanted, at(now), settings)).toEqual(slot);
  });
});

describe("another time", () => {
  it.each([
    [["08:00"], "11:00"],
    [["08:00", "23:30"], "02:30"],
    [["21:15"], "00:15"],
    [[], "09:00"],
    [[""], "09:00"],
  ])("after %j is %s", (times, next) => {
    expect(anotherTime(times)).toBe(next);
  });
});

describe("quiet hours", () => {
  it.each([
    [quiet("22:00", "07:00"), "23:00", true],
    [quiet("22:00", "07:00"), "22:00", true],
    [quiet("22:00", "07:00"), "06:59", true],
    [quiet("22:00", "07:00"), "07:00", false],
    [quiet("22:00", "07:00"), "12:00", false],
    [quiet("13:00", "14:00"), "13:30", true],
    [quiet("13:00", "14:00"), "14:00", false],
    [quiet("13:00", "14:00"), "12:59", false],
    [quiet("09:00", "09:00"), "09:00", false],
    [quiet("09:00", "09:00"), "03:00", false],
    [{ ...quiet("22:00", "07:00"), quietEnabled: false }, "23:00", false],
  ])("%j at %s", (s, t, expected) => {
    expect(inQuietHours(t, s)).toBe(expected);
  });

  it("asks nothing of interval reminders and skips empty times", () => {
    const s = quiet();
    expect(quietTimes(form({ scheduledTimes: ["23:00", "", "08:00"] }), s)).toEqual(["23:00"]);
    expect(quietTimes(form({ recurrenceType: "interval", scheduledTimes: ["23:00"] }), s)).toEqual([]);
  });
});

describe("move to the end of quiet hours", () => {
  it.each([
    ["a one-time 23:00 moves to the next morning", { recurrenceType: "once", scheduledDate: "2026-12-16", scheduledTimes: ["23:00"] }, quiet(), { scheduledDate: "2026-12-17", scheduledTimes: ["07:00"] }],
    ["a one-time 05:00 stays on its day", { recurrenceType: "once", scheduledDate: "2026-12-16", scheduledTimes: ["05:00"] }, quiet(), { scheduledDate: "2026-12-16", scheduledTimes: ["07:00"] }],
    ["a window that does not wrap keeps the date", { recurrenceType: "once", scheduledDate: "2026-12-16", scheduledTimes: ["13:30"] }, quiet("13:00", "14:00"), { scheduledDate: "2026-12-16", scheduledTimes: ["14:00"] }],
    ["daily times merge and sort", { scheduledTimes: ["23:30", "08:00", "06:00", "07:00"] }, quiet(), { scheduledDate: null, scheduledTimes: ["07:00", "08:00"] }],
  ] as const)("%s", (_, fields, s, expected) => {
    const moved = moveOutOfQuiet(form({ ...fields, ringInQuiet: true }), s);
    expect({ scheduledDate: moved.scheduledDate, scheduledTimes: moved.scheduledTimes }).toEqual(expected);
    expect(moved.ringInQuiet).toBe(false);
  });
});
