import { describe, expect, it } from "vitest";
import { firstDayText, letterClosingLine, letterFigures, letterWords } from "../../src/main/first-run/letters";
import type { Journey } from "../../src/shared/records";

describe("letter words by day count", () => {
  it.each([
    [0, 0, "Our first day together", "Thanks for giving me a try."],
    [2, 5, "Our first day together", "Thanks for giving me a try."],
    [3, 0, "Three days together", "Three days in. Whenever you're ready,"],
    [3, 1, "Three days together", "Three days in and you're already building a rhythm."],
    [7, 0, "One week together", "Your first full week with me."],
    [14, 0, "Two weeks together", "Two weeks of breaks,"],
    [30, 0, "One month together", "A whole month"],
    [60, 0, "Two months together", "Two months in,"],
    [100, 0, "100 days together", "Three digits!"],
    [180, 0, "Half a year together", "Six months"],
    [365, 0, "One whole year together", "A full trip around the sun."],
    [400, 0, "One whole year together", "A full trip around the sun."],
    [729, 0, "One whole year together", "A full trip around the sun."],
    [730, 0, "2 years together", "2 years of small breaks,"],
    [800, 0, "2 years together", "2 years of small breaks,"],
    [1100, 0, "3 years together", "3 years of small breaks, kept promises and quiet wins."],
  ])("day %i with %i done", (days, done, headline, noteStart) => {
    const w = letterWords(days, done);
    expect(w.headline).toBe(headline);
    expect(w.note.startsWith(noteStart)).toBe(true);
  });
});

const journey = (patch: Partial<Journey>): Journey => ({
  firstDay: "2026-01-05",
  daysTogether: 400,
  letter: 365,
  remindersDone: 0,
  daysShowedUp: 0,
  bestStreak: 0,
  focusMinutes: 0,
  focusSessions: 0,
  topReminder: null,
  topReminderCount: 0,
  ...patch,
});

describe("letter figures and closing line", () => {
  it("writes the first day as day, month name and year in the locale", () => {
    expect(firstDayText("2026-01-05")).toBe("January 5, 2026");
  });

  it("shows the together-since line instead of figures when nothing was done", () => {
    const j = journey({});
    expect(letterFigures(j)).toBeNull();
    expect(letterClosingLine(j)).toBe("Together since January 5, 2026. Your first tick will show up here next time.");
  });

  it.each([
    [
      "grouped figures, a favourite and sessions",
      journey({ remindersDone: 1234, daysShowedUp: 210, bestStreak: 31, focusMinutes: 12500, focusSessions: 480, topReminder: "Drink water 💧", topReminderCount: 602 }),
      ["1,234 reminders done", "210 days you showed up", "31 days in a row, at best", "12,500 minutes of focus"],
      "Since January 5, 2026. Your favourite: “Drink water 💧”, done 602 times. 480 focus sessions finished.",
    ],
    [
      "one of each",
      journey({ remindersDone: 1, daysShowedUp: 1, bestStreak: 1, topReminder: "Stretch", topReminderCount: 1, focusSessions: 1, focusMinutes: 0 }),
      ["1 reminder done", "1 day you showed up", "1 days in a row, at best", "0 minutes of focus"],
      "Since January 5, 2026. Your favourite: “Stretch”, done 1 time. 1 focus session finished.",
    ],
    [
      "focus only, no favourite",
      journey({ focusMinutes: 25, focusSessions: 0 }),
      ["0 reminders done", "0 days you showed up", "0 days in a row, at best", "25 minutes of focus"],
      "Since January 5, 2026.",
    ],
  ])("%s", (_name, j, figures, line) => {
    expect(letterFigures(j)!.map((f) => `${f.value} ${f.label}`)).toEqual(figures);
    expect(letterClosingLine(j)).toBe(line);
  });
});
