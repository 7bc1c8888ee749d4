import { describe, expect, it } from "vitest";
import { checkForm, INTERVAL_RANGE, nextTime, PASSED, WINDOW_TOO_SHORT } from "../../../src/main/editor/preview";
import { summaryLine } from "../../../src/main/editor/summary";
import { at, form, settings } from "./editor-fixture";

const off = { ...settings, workingEnabled: false };

describe("summary line", () => {
  it.each([
    ["no times", form({ scheduledTimes: [] }), settings, "Daily · no time set"],
    ["three times", form({ scheduledTimes: ["08:00", "12:00", "16:30"] }), settings, "Daily · 8:00 AM, 12:00 PM, 4:30 PM"],
    ["four times", form({ scheduledTimes: ["08:00", "10:00", "12:00", "14:00"] }), settings, "Daily · 8:00 AM, 10:00 AM +2 more"],
    ["once", form({ recurrenceType: "once", scheduledDate: "2026-12-24" }), settings, "Once · Thu, Dec 24 · 10:00 AM"],
    ["once without a date", form({ recurrenceType: "once" }), settings, "Once · No date · 10:00 AM"],
    ["every day", form({ recurrenceType: "weekly", recurrenceDays: [6, 5, 4, 3, 2, 1, 0] }), settings, "Every day · 10:00 AM"],
    ["weekdays", form({ recurrenceType: "weekly" }), settings, "Weekdays · 10:00 AM"],
    ["weekends", form({ recurrenceType: "weekly", recurrenceDays: [6, 5] }), settings, "Weekends · 10:00 AM"],
    ["a list", form({ recurrenceType: "weekly", recurrenceDays: [4, 0, 2] }), settings, "Mon, Wed, Fri · 10:00 AM"],
    ["interval, own window", form({ recurrenceType: "interval", intervalMinutes: 90, windowStart: "10:00", windowEnd: "16:00", recurrenceDays: [] }), settings, "Every 1 h 30 min · 10:00 AM–4:00 PM"],
    ["interval, own window and days", form({ recurrenceType: "interval", intervalMinutes: 20, windowStart: "10:00", windowEnd: "16:00", recurrenceDays: [5, 6] }), settings, "Every 20 min · 10:00 AM–4:00 PM, weekends"],
    ["interval, working hours", form({ recurrenceType: "interval", intervalMinutes: null, recurrenceDays: [] }), settings, "Every 1 h · working hours (9:00 AM–6:00 PM, weekdays)"],
    ["interval, working hours, own days", form({ recurrenceType: "interval", recurrenceDays: [0, 2] }), settings, "Every 1 h · working hours (9:00 AM–6:00 PM, Mon, Wed)"],
    ["interval, working hours off", form({ recurrenceType: "interval", recurrenceDays: [] }), off, "Every 1 h · 8:00 AM–8:00 PM"],
  ])("%s", (_, f, s, text) => {
    expect(summaryLine(f, s)).toBe(text);
  });
});

describe("next time", () => {
  const wed = (hhmm: string) => at(hhmm);
  it.each([
    ["daily, later today", form({ scheduledTimes: ["18:00", "12:00"] }), settings, "11:00", at("12:00")],
    ["daily, all passed", form({ scheduledTimes: ["08:00"] }), settings, "11:00", at("08:00", "2026-12-17")],
    ["weekly skips to the listed day", form({ recurrenceType: "weekly", recurrenceDays: [0] }), settings, "11:00", at("10:00", "2026-12-21")],
    ["weekly, today's time passed, only today listed", form({ recurrenceType: "weekly", recurrenceDays: [2] }), settings, "11:00", at("10:00", "2026-12-23")],
    ["once in the past", form({ recurrenceType: "once", scheduledDate: "2026-12-16", scheduledTimes: ["09:00"] }), settings, "11:00", null],
    ["once ahead", form({ recurrenceType: "once", scheduledDate: "2026-12-20", scheduledTimes: ["09:00"] }), settings, "11:00", at("09:00", "2026-12-20")],
    ["once beyond the week", form({ recurrenceType: "once", scheduledDate: "2027-01-20" }), settings, "11:00", null],
    ["interval in working hours", form({ recurrenceType: "interval", intervalMinutes: 45, recurrenceDays: [] }), settings, "11:00", at("11:15")],
    ["interval, first tick is start plus gap", form({ recurrenceType: "interval", intervalMinutes: 30, recurrenceDays: [] }), settings, "07:00", at("09:30")],
    ["interval, the window's end is a tick", form({ recurrenceType: "interval", intervalMinutes: 60, recurrenceDays: [] }), settings, "17:30", at("18:00")],
    ["interval after the window moves to the next day", form({ recurrenceType: "interval", intervalMinutes: 60, recurrenceDays: [] }), settings, "19:00", at("10:00", "2026-12-17")],
    ["interval, working hours off", form({ recurrenceType: "interval", intervalMinutes: 60, recurrenceDays: [] }), off, "19:30", at("20:00")],
    ["interval, own window past midnight runs to the day's end", form({ recurrenceType: "interval", intervalMinutes: 30, windowStart: "22:00", windowEnd: "02:00", recurrenceDays: [] }), settings, "23:10", at("23:30")],
  ])("%s", (_, f, s, now, expected) => {
    expect(nextTime(f, s, wed(now))).toEqual(expected);
  });

  it("runs an interval on working days only: Friday evening waits for Monday", () => {
    const f = form({ recurrenceType: "interval", intervalMinutes: 60, recurrenceDays: [] });
    expect(nextTime(f, settings, at("19:00", "2026-12-18"))).toEqual(at("10:00", "2026-12-21"));
  });
});

describe("checks before saving", () => {
  it.each([
    ["a blank title", form({ title: "   " }), settings, "10:00", { title: false, schedule: null }],
    ["a one-time reminder with every time passed", form({ recurrenceType: "once", scheduledDate: "2026-12-16", scheduledTimes: ["08:00", "09:30"] }), settings, "10:00", { title: true, schedule: PASSED }],
    ["a one-time reminder with one time ahead", form({ recurrenceType: "once", scheduledDate: "2026-12-16", scheduledTimes: ["08:00", "10:30"] }), settings, "10:00", { title: true, schedule: null }],
    // Further ahead than the preview looks is still a time in the future.
    ["a one-time reminder next month", form({ recurrenceType: "once", scheduledDate: "2027-01-20" }), settings, "10:00", { title: true, schedule: null }],
    ["90 minutes in 09:00 to 10:00", form({ recurrenceType: "interval", intervalMinutes: 90, windowStart: "09:00", windowEnd: "10:00" }), settings, "10:00", { title: true, schedule: WINDOW_TOO_SHORT }],
    ["60 minutes in 09:00 to 10:00", form({ recurrenceType: "interval", intervalMinutes: 60, windowStart: "09:00", windowEnd: "10:00" }), settings, "10:00", { title: true, schedule: null }],
    ["an empty gap counts as an hour", form({ recurrenceType: "interval", intervalMinutes: null, windowStart: "09:00", windowEnd: "09:45" }), settings, "10:00", { title: true, schedule: WINDOW_TOO_SHORT }],
    ["working hours shorter than the gap", form({ recurrenceType: "interval", intervalMinutes: 120 }), { ...settings, workingStart: "09:00", workingEnd: "10:30" }, "10:00", { title: true, schedule: WINDOW_TOO_SHORT }],
    ["720 minutes with working hours off", form({ recurrenceType: "interval", intervalMinutes: 720 }), off, "10:00", { title: true, schedule: null }],
    ["a window past midnight measured to the day's end", form({ recurrenceType: "interval", intervalMinutes: 90, windowStart: "22:00", windowEnd: "02:00" }), settings, "10:00", { title: true, schedule: null }],
    ["a window past midnight too short for its gap", form({ recurrenceType: "interval", intervalMinutes: 120, windowStart: "22:30", windowEnd: "02:00" }), settings, "10:00", { title: true, schedule: WINDOW_TOO_SHORT }],
    ["custom minutes below five", form({ recurrenceType: "interval", intervalMinutes: 4 }), settings, "10:00", { title: true, schedule: INTERVAL_RANGE }],
    ["custom minutes above 720", form({ recurrenceType: "interval", intervalMinutes: 721 }), off, "10:00", { title: true, schedule: INTERVAL_RANGE }],
  ])("%s", (_, f, s, now, expected) => {
    expect(checkForm(f, s, at(now))).toEqual(expected);
  });
});
