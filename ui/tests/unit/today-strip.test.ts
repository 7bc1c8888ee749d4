import { describe, expect, it } from "vitest";
import type { AgendaItem } from "../../src/shared/records";
import { agendaItem, reminder } from "./support/records";
import {
  StripDrag,
  columnFoot,
  columnLook,
  columnTime,
  currentPosition,
  edges,
  initialScroll,
  nextColumn,
  nextReminder,
  splitClock,
} from "../../src/main/screens/today/strip";
import { onScreenTag, pauseTag, pickNextCard } from "../../src/main/screens/today/next-card";

const item = (reminderId: number, status: string, over: Partial<AgendaItem> = {}) =>
  agendaItem(reminderId, { at: 1000 + reminderId, status, doneCount: status === "done" ? 1 : 0, ...over });

describe("the next reminder", () => {
  it("is the enabled reminder with the smallest next time, the first on a tie", () => {
    const rs = [
      { id: 1, enabled: false, nextFireAt: 50 },
      { id: 2, enabled: true, nextFireAt: null },
      { id: 3, enabled: true, nextFireAt: 300 },
      { id: 4, enabled: true, nextFireAt: 200 },
      { id: 5, enabled: true, nextFireAt: 200 },
    ];
    expect(nextReminder(rs)?.id).toBe(4);
    expect(nextReminder([rs[0], rs[1]])).toBeNull();
  });
});

describe("the strip's next column", () => {
  it.each([
    ["first unfinished item of the next reminder", [item(1, "done"), item(2, "upcoming"), item(3, "upcoming")], 2, 1],
    ["the current position belongs to another reminder", [item(1, "done"), item(3, "upcoming"), item(2, "upcoming")], 2, -1],
    ["a waiting card holds the position", [item(1, "queued"), item(2, "upcoming")], 2, -1],
    ["the next reminder rings on a later day", [item(1, "done"), item(2, "missed")], 2, -1],
    ["passed and skipped items do not hold the position", [item(1, "passed"), item(5, "dismissed"), item(2, "snoozed")], 2, 2],
    ["no reminder is next", [item(2, "upcoming")], null, -1],
  ])("%s", (_name, agenda, nextId, expected) => {
    expect(nextColumn(agenda, nextId == null ? null : { id: nextId })).toBe(expected);
  });

  it("puts the current position past the end when everything is finished", () => {
    expect(currentPosition([item(1, "done"), item(2, "passed")])).toBe(2);
  });
});

describe("columns", () => {
  it.each([
    ["done", "done"],
    ["dismissed", "skipped"],
    ["passed", "skipped"],
    ["suppressed", "skipped"],
    ["shown", "live"],
    ["queued", "live"],
    ["snoozed", "later"],
    ["upcoming", "later"],
  ])("%s looks %s", (status, look) => {
    expect(columnLook(status)).toBe(look);
  });

  it.each([
    ["single keeps its own time", item(1, "passed", { at: 500, nextAt: null }), 500],
    ["interval shows its next time", item(1, "snoozed", { kind: "interval", at: 500, nextAt: 900 }), 900],
    ["interval waiting with no next shows its time", item(1, "upcoming", { kind: "interval", at: 500 }), 500],
    ["interval over for the day shows a dash", item(1, "passed", { kind: "interval", at: 500 }), null],
  ])("%s", (_name, it_, expected) => {
    expect(columnTime(it_)).toBe(expected);
  });

  it.each([
    ["9:05 AM", ["9:05", "AM"]],
    ["9:05\u202fPM", ["9:05", "PM"]],
    ["21:05", ["21:05", ""]],
    ["9.05 a.m.", ["9.05", "a.m."]],
  ])("splits %s", (text, parts) => {
    expect(splitClock(text)).toEqual(parts);
  });

  it("reads its foot from the next mark, the repeat count or the status", () => {
    expect(columnFoot(item(1, "upcoming"), true)).toEqual({ kind: "next" });
    expect(columnFoot(item(1, "snoozed", { kind: "interval", doneCount: 2, totalCount: 9, intervalMinutes: 60 }), false)).toEqual({
      kind: "repeat",
      count: "2/9",
      minutes: 60,
    });
    expect(columnFoot(item(1, "queued"), false)).toEqual({ kind: "text", text: "On screen" });
    expect(columnFoot(item(1, "suppressed"), false)).toEqual({ kind: "text", text: "Quiet time" });
  });
});

describe("strip scrolling", () => {
  const left = (i: number) => i * 108;
  it.each([
    ["at the start", [item(1, "upcoming"), item(2, "upcoming")], 0],
    ["the column before the position", [item(1, "done"), item(2, "done"), item(3, "upcoming")], 100],
    ["everything finished: the last item", [item(1, "done"), item(2, "done"), item(3, "done")], 208],
  ])("%s", (_name, agenda, expected) => {
    expect(initialScroll(agenda, left)).toBe(expected);
  });

  it.each([
    [0, 500, 500, false, false],
    [2, 500, 900, false, true],
    [3, 500, 900, true, true],
    [398, 500, 900, true, false],
    [397, 500, 900, true, true],
  ])("at %i of width %i in %i: earlier %s, later %s", (scroll, client, width, earlier, later) => {
    expect(edges(scroll, client, width)).toEqual({ earlier, later });
  });
});

describe("dragging the strip", () => {
  it.each([
    [4, false, null],
    [5, false, null],
    [6, true, 94],
    [20, true, 80],
    [-20, true, 120],
  ])("by %i px: drag %s", (dx, swallowed, scroll) => {
    const drag = new StripDrag();
    drag.press(300, 100);
    const moved = drag.move(300 + dx);
    expect(moved).toBe(scroll);
    drag.release();
    expect(drag.takeClick()).toBe(swallowed);
    // Only the one click ending the drag is swallowed.
    expect(drag.takeClick()).toBe(false);
  });

  it("ignores moves without a press", () => {
    const drag = new StripDrag();
    expect(drag.move(500)).toBeNull();
  });
});

describe("the next card", () => {
  const daily = reminder(1, { nextFireAt: 13 * 3600 });
  const once = reminder(2, { nextFireAt: 13 * 3600, recurrenceType: "once" });

  it.each([
    ["a pause past the reminder holds a daily one", daily, 14 * 3600, "Skipped while paused"],
    ["a pause past the reminder holds a one-time one", once, 14 * 3600, "Waits until you resume"],
    ["a pause ending before the reminder", daily, 12 * 3600, null],
    ["a pause ending at the reminder", daily, 13 * 3600, null],
    ["a pause already over", daily, 11 * 3600 - 1, null],
    ["no pause", daily, null, null],
  ])("%s", (_name, r, pausedUntil, tag) => {
    expect(pauseTag(r, pausedUntil, 11 * 3600)).toBe(tag);
  });

  it("prefers a card on screen, then the next reminder, then a resting state", () => {
    expect(pickNextCard(true, [daily], [])).toEqual({ kind: "on-screen" });
    expect(pickNextCard(false, [daily], [])).toEqual({ kind: "next", reminder: daily });
    expect(pickNextCard(false, [], [{ status: "done" }, { status: "passed" }])).toEqual({ kind: "nothing", allDone: true });
    expect(pickNextCard(false, [], [{ status: "upcoming" }])).toEqual({ kind: "nothing", allDone: false });
    expect(pickNextCard(false, [], [])).toEqual({ kind: "nothing", allDone: false });
  });

  it("tags the card on screen with the number visible", () => {
    expect(onScreenTag(1)).toBe("On your screen now");
    expect(onScreenTag(3)).toBe("On your screen now · newest of 3");
  });
});
