import { describe, expect, it } from "vitest";
import type { Reminder } from "../../src/shared/records";
import { reminder as wholeReminder } from "./support/records";
import { headerCounts, matchesFilter, partition } from "../../src/main/screens/reminders/partition";
import { groupByDay } from "../../src/main/screens/reminders/groups";

// Of type 1 unless told.
const reminder = (id: number, over: Partial<Reminder> = {}) => wholeReminder(id, { categoryId: 1, ...over });

describe("filtering", () => {
  const water = reminder(1, { title: "Drink water", description: "A glass an hour" });
  const stretch = reminder(2, { title: "Stretch", description: "Then WATER the plants", categoryId: 2 });
  const bill = reminder(3, { title: "Pay a bill", categoryId: null });
  it.each([
    ["all, no search", "all", "", [1, 2, 3]],
    ["search in any case, title or description", "all", "WATER", [1, 2]],
    ["search text trimmed", "all", "  water ", [1, 2]],
    ["type filter", 2, "", [2]],
    ["type and search together", 1, "water", [1]],
    ["nothing matches", "all", "walk", []],
    ["blank search matches everything", "all", "   ", [1, 2, 3]],
  ] as const)("%s", (_name, filter, search, ids) => {
    expect([water, stretch, bill].filter((r) => matchesFilter(r, filter, search)).map((r) => r.id)).toEqual(ids);
  });
});

describe("partition", () => {
  it("separates past one-time, on and resting reminders in their orders", () => {
    const rs = [
      reminder(1, { nextFireAt: 500 }),
      reminder(2, { recurrenceType: "once", lastFiredAt: 100 }),
      reminder(3, { enabled: false, nextFireAt: 10 }),
      reminder(4, { nextFireAt: null }),
      reminder(5, { nextFireAt: 200 }),
      reminder(6, { recurrenceType: "once", lastFiredAt: 300, enabled: false }),
      reminder(7, { enabled: false }),
      reminder(8, { nextFireAt: 200 }),
      // A one-time reminder that never fired is not past, even without a next time.
      reminder(9, { recurrenceType: "once", enabled: true }),
      // A one-time reminder that fired and has a new time is on.
      reminder(10, { recurrenceType: "once", lastFiredAt: 50, nextFireAt: 900 }),
    ];
    const p = partition(rs);
    expect(p.past.map((r) => r.id)).toEqual([6, 2]);
    expect(p.on.map((r) => r.id)).toEqual([5, 8, 1, 10, 4, 9]);
    expect(p.resting.map((r) => r.id)).toEqual([3, 7]);
  });

  it.each([
    [0, 0, "None on right now"],
    [0, 3, "None on right now"],
    [2, 0, "2 on"],
    [2, 1, "2 on, 1 resting"],
  ])("%i on and %i resting read %s", (on, resting, text) => {
    expect(headerCounts(on, resting)).toBe(text);
  });
});

describe("list view grouping", () => {
  const at = (iso: string) => Date.parse(iso) / 1000;
  const groupOf = (now: string, r: ReturnType<typeof reminder>) => {
    const [g] = groupByDay([r], new Date(now));
    return [g.key, g.order, g.days];
  };

  it.each([
    ["earlier today", "2026-06-10T10:00:00+02:00", "2026-06-10T00:00:00+02:00", ["today", 0, 0]],
    ["overdue from yesterday", "2026-06-10T10:00:00+02:00", "2026-06-09T22:00:00+02:00", ["today", 0, 0]],
    ["just before midnight", "2026-06-10T23:59:00+02:00", "2026-06-10T23:59:59+02:00", ["today", 0, 0]],
    ["just after midnight", "2026-06-10T23:59:00+02:00", "2026-06-11T00:00:00+02:00", ["tomorrow", 1, 1]],
    ["two days", "2026-06-10T10:00:00+02:00", "2026-06-12T08:00:00+02:00", ["soon", 2, 2]],
    ["six days", "2026-06-10T10:00:00+02:00", "2026-06-16T23:00:00+02:00", ["soon", 6, 6]],
    ["seven days", "2026-06-10T10:00:00+02:00", "2026-06-17T00:00:00+02:00", ["later", 100, 7]],
    // Berlin sets its clocks forward on 29 March 2026: that day has 23 hours.
    ["across the spring change", "2026-03-28T23:30:00+01:00", "2026-03-30T00:30:00+02:00", ["soon", 2, 2]],
    ["on the short day itself", "2026-03-29T00:30:00+01:00", "2026-03-29T23:30:00+02:00", ["today", 0, 0]],
    // and back on 25 October 2026: 25 hours.
    ["across the autumn change", "2026-10-24T23:30:00+02:00", "2026-10-26T00:10:00+01:00", ["soon", 2, 2]],
    ["late on the long day", "2026-10-25T00:10:00+02:00", "2026-10-25T23:50:00+01:00", ["today", 0, 0]],
  ])("%s", (_name, now, next, expected) => {
    expect(groupOf(now, reminder(1, { nextFireAt: at(next) }))).toEqual(expected);
  });

  it("takes the snooze time before the next time", () => {
    const r = reminder(1, { nextFireAt: at("2026-06-13T09:00:00+02:00"), snoozedUntil: at("2026-06-10T11:00:00+02:00") });
    expect(groupOf("2026-06-10T10:00:00+02:00", r)).toEqual(["today", 0, 0]);
  });

  it("orders the groups, with unscheduled reminders last", () => {
    const now = "2026-06-10T10:00:00+02:00";
    const rs = [
      reminder(1, { nextFireAt: null }),
      reminder(2, { nextFireAt: at("2026-07-01T09:00:00+02:00") }),
      reminder(3, { nextFireAt: at("2026-06-13T09:00:00+02:00") }),
      reminder(4, { nextFireAt: at("2026-06-10T12:00:00+02:00") }),
      reminder(5, { nextFireAt: at("2026-06-12T09:00:00+02:00") }),
      reminder(6, { nextFireAt: at("2026-06-13T19:00:00+02:00") }),
      reminder(7, { nextFireAt: at("2026-06-11T09:00:00+02:00") }),
    ];
    const groups = groupByDay(rs, new Date(now));
    expect(groups.map((g) => [g.key, g.items.map((r) => r.id)])).toEqual([
      ["today", [4]],
      ["tomorrow", [7]],
      ["soon", [5]],
      ["soon", [3, 6]],
      ["later", [2]],
      ["none", [1]],
    ]);
  });
});
