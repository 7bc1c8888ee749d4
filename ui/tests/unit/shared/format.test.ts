import { describe, expect, it, vi } from "vitest";
import {
  chipLabel,
  countdown,
  duration,
  greeting,
  longDate,
  relativeTime,
  shortDate,
  timeOf,
  timeOfText,
  weekdayOf,
} from "../../../src/shared/format";

const now = 1_800_000_000;

describe("relative time", () => {
  it.each([
    [30, "in a moment"],
    [-30, "just now"],
    [44, "in a moment"],
    [45, "in 1 min"],
    [-20 * 60, "20 min ago"],
    [59 * 60 + 29, "in 59 min"],
    [59 * 60 + 31, "in 1 h"],
    [90 * 60, "in 1 h 30 min"],
    [-(3 * 3600 + 5 * 60), "3 h 5 min ago"],
    [4 * 3600 + 30 * 60, "in 4 h"],
    [5 * 3600 + 10 * 60, "in 5 h"],
    [2 * 3600, "in 2 h"],
    [24 * 3600, "in 1 day"],
    [-36 * 3600, "2 days ago"],
    [-36 * 3600 + 60, "1 day ago"],
    [-24 * 3600, "1 day ago"],
    [10 * 86400, "in 10 days"],
  ])("%i s from now reads %s", (offset, text) => {
    expect(relativeTime(now + offset, now)).toBe(text);
  });
});

describe("countdown", () => {
  it.each([
    [-500, "00:00"],
    [0, "00:00"],
    [1, "00:01"],
    [61_001, "01:02"],
    [61_200, "01:02"],
    [25 * 60_000, "25:00"],
    [120 * 60_000, "120:00"],
  ])("%i ms reads %s", (ms, text) => {
    expect(countdown(ms)).toBe(text);
  });
});

describe("durations and snooze chips", () => {
  it.each([
    [5, "5 min", "5 min"],
    [59, "59 min", "59 min"],
    [60, "1 h", "1 h"],
    [90, "1 h 30 min", "1 h 30"],
    [120, "2 h", "2 h"],
    [125, "2 h 5 min", "2 h 5"],
  ])("%i minutes: %s, chip %s", (minutes, long, chip) => {
    expect(duration(minutes)).toBe(long);
    expect(chipLabel(minutes)).toBe(chip);
  });
});

describe("greeting by hour", () => {
  it.each([
    [0, "Good night"],
    [4, "Good night"],
    [5, "Good morning"],
    [11, "Good morning"],
    [12, "Good afternoon"],
    [16, "Good afternoon"],
    [17, "Good evening"],
    [21, "Good evening"],
    [22, "Good night"],
    [23, "Good night"],
  ])("%i h: %s", (hour, text) => {
    expect(greeting(hour)).toBe(text);
  });
});

// The tests run in Europe/Berlin with the en-US locale.
describe("dates and times in the locale", () => {
  const morning = Date.UTC(2026, 11, 17, 8, 5) / 1000; // 09:05 in Berlin, a Thursday

  it("formats instants and times of day", () => {
    expect(timeOf(morning)).toBe("9:05 AM");
    expect(timeOfText("21:30")).toBe("9:30 PM");
    expect(timeOfText("not a time")).toBe("not a time");
    expect(longDate(morning)).toBe("Thursday, December 17");
    expect(shortDate(morning)).toBe("Thu, Dec 17");
  });

  it("takes a calendar date's weekday at noon, across the clock change", () => {
    expect(weekdayOf("2026-03-29")).toBe("Sun");
    expect(weekdayOf("2026-10-25")).toBe("Sun");
    expect(weekdayOf("2026-12-21")).toBe("Mon");
    expect(weekdayOf("21.12.2026")).toBe("");
  });
});

describe("a language Intl refuses", () => {
  it("formats in the default locale when the desktop reports C", () => {
    const spy = vi.spyOn(navigator, "language", "get").mockReturnValue("C");
    try {
      expect(longDate(Date.UTC(2026, 11, 17, 8, 5) / 1000)).toMatch(/17/);
    } finally {
      spy.mockRestore();
    }
  });
});
