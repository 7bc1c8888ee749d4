import { describe, expect, it } from "vitest";
import type { AgendaItem } from "../../src/shared/records";
import { agendaItem, reminder } from "./support/records";
import {
  arrowMove,
  dayDots,
  doneOnDay,
  gridDays,
  gridStart,
  isItemFinished,
  nextItemIndex,
  pillWord,
  sortDayItems,
} from "../../src/main/screens/reminders/calendar";
import { copyTitle, duplicateInput, menuAction, menuItems } from "../../src/main/screens/reminders/actions";
import { deleteTypeText, typeRowLine } from "../../src/main/screens/reminders/types-manager";

const item = (reminderId: number, kind: AgendaItem["kind"], at: number, status = "upcoming", doneCount = 0) =>
  agendaItem(reminderId, { kind, at, status, doneCount });

describe("the calendar grid", () => {
  it.each([
    ["June 2026 starts on a Monday", 2026, 5, "2026-06-01", "2026-07-12"],
    ["February 2026 starts on a Sunday", 2026, 1, "2026-01-26", "2026-03-08"],
    ["March 2026 holds the spring clock change", 2026, 2, "2026-02-23", "2026-04-05"],
    ["January 2027 crosses the year", 2027, 0, "2026-12-28", "2027-02-07"],
  ])("%s", (_name, year, month, first, last) => {
    const days = gridDays(year, month);
    expect(gridStart(year, month)).toBe(first);
    expect(days).toHaveLength(42);
    expect(days[0]).toBe(first);
    expect(days[41]).toBe(last);
    expect(new Set(days).size).toBe(42);
  });

  it.each([
    ["2026-06-30", "ArrowDown", "2026-07-07"],
    ["2026-06-01", "ArrowUp", "2026-05-25"],
    ["2026-12-31", "ArrowRight", "2027-01-01"],
    ["2026-03-01", "ArrowLeft", "2026-02-28"],
    ["2026-03-26", "ArrowDown", "2026-04-02"],
    ["2026-03-26", "Enter", null],
  ])("%s %s goes to %s", (from, key, to) => {
    expect(arrowMove(from, key)).toBe(to);
  });
});

describe("a day's items", () => {
  it("puts single times first and interval reminders last, each by time", () => {
    const sorted = sortDayItems([item(1, "interval", 100), item(2, "single", 300), item(3, "single", 200), item(4, "interval", 50)]);
    expect(sorted.map((i) => i.reminderId)).toEqual([3, 2, 4, 1]);
  });

  it.each([
    ["distinct reminders, one-time first", [item(1, "single", 1), item(2, "single", 2), item(1, "single", 3)], [2], { ids: [2, 1], more: 0 }],
    ["three at most, the rest counted", [1, 2, 3, 4, 5].map((id) => item(id, "single", id)), [5], { ids: [5, 1, 2], more: 2 }],
    ["none", [], [], { ids: [], more: 0 }],
  ])("dots: %s", (_name, items, onceIds, expected) => {
    expect(dayDots(items, (id) => onceIds.includes(id))).toEqual(expected);
  });

  it.each([
    ["single", "done", "Done", true],
    ["single", "dismissed", "Dismissed", true],
    ["single", "missed", "Missed", true],
    ["single", "passed", "Missed", true],
    ["single", "snoozed", "Snoozed", false],
    ["single", "suppressed", "Skipped", true],
    ["single", "shown", "On screen", true],
    ["single", "queued", "On screen", true],
    ["single", "upcoming", null, false],
    ["interval", "snoozed", "Snoozed", false],
    ["interval", "passed", null, true],
    ["interval", "upcoming", null, false],
  ] as const)("%s %s: pill %s, finished %s", (kind, status, pill, finished) => {
    const it_ = item(1, kind, 0, status);
    expect(pillWord(it_)).toBe(pill);
    expect(isItemFinished(it_, false)).toBe(finished);
    expect(isItemFinished(it_, true)).toBe(true);
  });

  it("marks the first upcoming item Next and counts done occurrences", () => {
    const items = sortDayItems([item(1, "single", 100, "done"), item(2, "interval", 150, "upcoming", 3), item(3, "single", 200), item(4, "single", 300)]);
    expect(items[nextItemIndex(items)].reminderId).toBe(2);
    expect(nextItemIndex([item(1, "single", 1, "done")])).toBe(-1);
    expect(doneOnDay(items)).toBe(4);
  });
});

describe("reminder actions", () => {
  const r = reminder(7, {
    title: "Stretch",
    description: "Reach up",
    categoryId: 2,
    recurrenceType: "weekly",
    recurrenceDays: [0, 2],
    gradientId: "mint",
    snoozeDuration: 5,
    nextFireAt: 99,
  });


  it("copies every field but the id and the derived times", () => {
    const copy = duplicateInput(r);
    expect(copy.id).toBeNull();
    expect(copy).not.toHaveProperty("nextFireAt");
    expect(copy).toMatchObject({ title: "Stretch (copy)", recurrenceDays: [0, 2], snoozeDuration: 5, gradientId: "mint" });
  });

  it("cuts a copy's title to 120 characters without splitting an emoji", () => {
    const long = `${"a".repeat(118)}💧`;
    expect(Array.from(copyTitle(long))).toHaveLength(120);
    expect(copyTitle(long).endsWith("💧 ")).toBe(true);
  });

  it("offers Turn Off or Turn On and reads back only known ids", () => {
    expect(menuItems(true).map((i) => i.text)).toEqual(["Edit…", "Preview on Screen", "Duplicate", "", "Turn Off", "", "Delete"]);
    expect(menuItems(false)[4].text).toBe("Turn On");
    expect(menuAction("delete")).toBe("delete");
    expect(menuAction("-")).toBeNull();
    expect(menuAction(null)).toBeNull();
  });
});

describe("types manager words", () => {
  it.each([
    [0, "0 reminders · starts aqua", "It has no reminders."],
    [1, "1 reminder · starts aqua", "Its 1 reminder stay, without a category."],
    [4, "4 reminders · starts aqua", "Its 4 reminders stay, without a category."],
  ])("%i reminders", (n, row, confirm) => {
    expect(typeRowLine(n, "Aqua")).toBe(row);
    expect(deleteTypeText(n)).toBe(confirm);
  });
});
