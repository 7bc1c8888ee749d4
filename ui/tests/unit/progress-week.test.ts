import { describe, expect, it } from "vitest";
import { favourites } from "../../src/main/screens/progress/favourites";
import { heatMap, shade, slotOfHour, slots } from "../../src/main/screens/progress/heatmap";
import { badge, lately } from "../../src/main/screens/progress/lately";
import { focusWeekLine, headingLine, showedUpDots, todayRing, week } from "../../src/main/screens/progress/week";
import type { HistoryEntry, StatsDay } from "../../src/shared/records";
import { reminder } from "./support/records";

// Local Berlin moments (winter: UTC+1) as Unix seconds.
const at = (local: string) => new Date(`${local}+01:00`).getTime() / 1000;

const dates = ["2026-12-11", "2026-12-12", "2026-12-13", "2026-12-14", "2026-12-15", "2026-12-16", "2026-12-17"];
const day = (date: string, done = 0): StatsDay => ({
  date,
  done,
  dismissed: 0,
  snoozed: 0,
  missed: 0,
  focusMinutes: 0,
  focusSessions: 0,
});
const days = dates.map((d) => day(d));

let nextId = 1;
function entry(fields: Partial<HistoryEntry> & { scheduledAt: number }): HistoryEntry {
  return {
    id: nextId++,
    reminderId: 1,
    title: "Drink water",
    displayedAt: null,
    actedAt: null,
    snoozedUntil: null,
    snoozeCount: 0,
    status: "done",
    ...fields,
  };
}

describe("heat-map slots and shades", () => {
  it.each([
    [0, "Early"],
    [5, "Early"],
    [6, "Early"],
    [8, "Early"],
    [9, "9 AM"],
    [12, "11 AM"],
    [13, "1 PM"],
    [18, "5 PM"],
    [19, "Evening"],
    [23, "Evening"],
  ])("hour %i is %s", (hour, label) => {
    expect(slots[slotOfHour(hour)].label).toBe(label);
  });

  it.each([
    [0, 8, 0],
    [1, 8, 1],
    [2, 8, 1],
    [3, 8, 2],
    [5, 8, 3],
    [8, 8, 4],
    [1, 1, 4],
    [1, 0, 4],
  ])("count %i of highest %i is shade %i", (count, highest, expected) => {
    expect(shade(count, highest)).toBe(expected);
  });

  it("counts done entries by the local moment they were acted on, within the week", () => {
    const history = [
      entry({ scheduledAt: at("2026-12-17T05:00:00"), actedAt: at("2026-12-17T05:30:00") }),
      entry({ scheduledAt: at("2026-12-16T12:59:00") }),
      entry({ scheduledAt: at("2026-12-16T12:00:00"), actedAt: at("2026-12-16T19:00:00") }),
      // Due late on Monday, done after midnight: it belongs to Tuesday's early row.
      entry({ scheduledAt: at("2026-12-14T23:50:00"), actedAt: at("2026-12-15T00:10:00") }),
      entry({ scheduledAt: at("2026-12-16T10:00:00"), status: "dismissed" }),
      entry({ scheduledAt: at("2026-12-16T10:00:00"), status: "snoozed" }),
      entry({ scheduledAt: at("2026-12-10T10:00:00") }),
      ...Array.from({ length: 8 }, () => entry({ scheduledAt: at("2026-12-11T09:15:00") })),
    ];
    const map = heatMap(history, days);
    expect(map.columns).toEqual(["Fri", "Sat", "Sun", "Mon", "Tue", "Wed", "Today"]);
    const cell = (label: string, date: string) => map.rows.find((r) => r.label === label)!.cells[dates.indexOf(date)];
    expect(cell("Early", "2026-12-17")).toEqual({ count: 1, shade: 1, title: "1 done" });
    expect(cell("11 AM", "2026-12-16").count).toBe(1);
    expect(cell("Evening", "2026-12-16").count).toBe(1);
    expect(cell("Early", "2026-12-15").count).toBe(1);
    expect(cell("Early", "2026-12-14").count).toBe(0);
    expect(cell("9 AM", "2026-12-11")).toEqual({ count: 8, shade: 4, title: "8 done" });
    expect(cell("9 AM", "2026-12-16")).toEqual({ count: 0, shade: 0, title: null });
    expect(map.total).toBe(12);
    expect(map.label).toBe("Done reminders this week by day and time. 12 in total.");
  });
});

describe("favourites", () => {
  const t = at("2026-12-16T10:00:00");
  const done = (reminderId: number | null, times: number, status = "done") =>
    Array.from({ length: times }, () => entry({ reminderId, scheduledAt: t, status }));
  const reminders = [1, 2, 3, 4, 5, 6, 7].map((id) => reminder(id));

  it("keeps the five done most often among existing reminders, with bars of at least 18 %", () => {
    const history = [
      ...done(2, 1),
      ...done(1, 10),
      ...done(3, 5),
      ...done(9, 40), // deleted
      ...done(null, 40),
      ...done(4, 1),
      ...done(5, 2),
      ...done(6, 1),
      ...done(7, 30, "dismissed"),
    ];
    const list = favourites(history, reminders);
    expect(list.map((f) => [f.reminder.title, f.count, f.width])).toEqual([
      ["R1", 10, 100],
      ["R3", 5, 50],
      ["R5", 2, 20],
      ["R2", 1, 18],
      ["R4", 1, 18],
    ]);
  });

  it("is empty when nothing done is left of an existing reminder", () => {
    expect(favourites([...done(9, 3), ...done(1, 2, "missed")], reminders)).toEqual([]);
  });
});

describe("lately", () => {
  it.each([
    [{ status: "done", snoozedUntil: null }, "Done", "You marked it done.", "success"],
    [{ status: "snoozed", snoozedUntil: at("2026-12-17T14:05:00") }, "Snoozed · 2:05 PM", "It will show again shortly.", "warning"],
    [{ status: "snoozed", snoozedUntil: null }, "Snoozed", "It will show again shortly.", "warning"],
    [{ status: "dismissed", snoozedUntil: null }, "Skipped", "You closed it without doing it.", "plain"],
    [{ status: "shown", snoozedUntil: null }, "On screen", "It is on your screen now.", "info"],
    [{ status: "late", snoozedUntil: null }, "late", null, "plain"],
  ])("%j", (fields, label, hint, tone) => {
    expect(badge(fields)).toEqual({ label, hint, tone });
  });

  it("takes the newest eight with their date and time", () => {
    const history = Array.from({ length: 10 }, (_, i) => entry({ scheduledAt: at("2026-12-17T09:00:00") - i * 3600 }));
    const rows = lately(history);
    expect(rows).toHaveLength(8);
    expect(rows[0].entry).toBe(history[0]);
    expect(rows[0].when).toBe("Thu, Dec 17 · 9:00 AM");
  });
});

describe("week figures", () => {
  it.each([
    [[0, 0, 0, 0, 0, 0, 0], 0, 0, "Your first tick is waiting"],
    [[0, 0, 0, 0, 0, 1, 0], 1, 1, "You looked after yourself once"],
    [[3, 0, 2, 0, 0, 1, 4], 10, 4, "You looked after yourself 10 times"],
  ])("%j", (counts, total, showedUp, line) => {
    // An eighth, older row is outside the week.
    const w = week({ days: [day("2026-12-10", 9), ...dates.map((d, i) => day(d, counts[i]))] });
    expect(w.days.map((d) => d.date)).toEqual(dates);
    expect([w.total, w.showedUp, headingLine(w.total)]).toEqual([total, showedUp, line]);
  });

  it("marks the days shown up with their weekday", () => {
    const dots = showedUpDots([day("2026-12-14", 2), day("2026-12-15", 0)]);
    expect(dots).toEqual([
      { letter: "M", title: "Mon", done: true },
      { letter: "T", title: "Tue", done: false },
    ]);
  });

  it("words the focus and today cards", () => {
    expect(focusWeekLine({ weekFocusMinutes: 25, weekFocusSessions: 1 })).toBe("25 min · 1 session");
    expect(focusWeekLine({ weekFocusMinutes: 0, weekFocusSessions: 0 })).toBe("0 min · 0 sessions");
    expect(todayRing({ todayDone: 0, todayTotal: 0, todayPercent: 0 })).toEqual({
      value: 0,
      label: "Today 0% done",
      line: "0 of 0 done",
    });
    expect(todayRing({ todayDone: 1, todayTotal: 3, todayPercent: 33 }).value).toBeCloseTo(1 / 3);
  });
});
