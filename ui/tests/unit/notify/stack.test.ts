import { describe, expect, it } from "vitest";
import type { NotifyItem, NotifyState } from "../../../src/shared/api";
import { actionOf, cardProps, nextLabel, stackOrder, summary, timeLabel } from "../../../src/notify/stack";

// Thursday 17 December 2026, 09:00 in Berlin (the tests' zone).
const now = Date.UTC(2026, 11, 17, 8, 0) / 1000;

function item(over: Partial<NotifyItem> = {}): NotifyItem {
  return {
    key: "h1", kind: "reminder", historyId: 1, reminderId: 7, title: "Stretch", body: "", icon: "person-standing",
    categoryName: "Movement", gradientId: "mint", scheduledAt: now - 600, snoozeMinutes: 10, snoozeCount: 0,
    late: false, primary: { label: "Done", action: "done" }, canSnooze: true, canDismiss: true, nextAt: null,
    ...over,
  };
}

const state: NotifyState = {
  items: [], item: null, waiting: 0, theme: "dark", soundEnabled: true, soundVolume: 0.5,
  snoozeOptions: [5, 10, 15, 20, 30, 45, 60, 120], gentleSnooze: true, position: "top-right",
};

describe("card time label", () => {
  it.each([
    ["a fresh reminder", {}, "just now"],
    ["a late one", { late: true }, "from 8:50 AM"],
    ["snoozed once, late", { snoozeCount: 1, late: true }, "back again"],
    ["snoozed three times", { snoozeCount: 3 }, "back again (3×)"],
    ["a preview", { kind: "preview", late: true, snoozeCount: 2 }, "just now"],
    ["an info card", { kind: "info", late: true }, "just now"],
    ["a focus card", { kind: "focus" }, "just now"],
  ] as [string, Partial<NotifyItem>, string][])("%s: %s", (_name, over, text) => {
    expect(timeLabel(item(over))).toBe(text);
  });
});

describe("next label", () => {
  it.each([
    [null, "No more today"],
    [now + 2 * 3600, "Next at 11:00 AM"],
    [now + 14 * 3600 + 59 * 60, "Next at 11:59 PM"],
    [now + 15 * 3600, "Next Fri 12:00 AM"],
    [now + 4 * 86400, "Next Mon 9:00 AM"],
  ])("%s: %s", (nextAt, text) => {
    expect(nextLabel(nextAt, now)).toBe(text);
  });
});

describe("stack", () => {
  const three = [item({ key: "a" }), item({ key: "b" }), item({ key: "c" })];
  it.each([
    ["bottom-right", ["a", "b", "c"]],
    ["bottom-left", ["a", "b", "c"]],
    ["top-right", ["c", "b", "a"]],
    ["top-left", ["c", "b", "a"]],
  ])("%s draws %j", (position, keys) => {
    expect(stackOrder(three, position).map((i) => i.key)).toEqual(keys);
  });

  it.each([
    [2, 0, "2 reminders"],
    [4, 3, "4 reminders · 3 waiting"],
  ])("%i cards, %i waiting: %s", (count, waiting, text) => {
    expect(summary(count, waiting)).toBe(text);
  });
});

describe("card from an item", () => {
  it.each([
    ["twice snoozed, gentle on", { snoozeCount: 2 }, true, true],
    ["twice snoozed, gentle off", { snoozeCount: 2 }, false, false],
    ["snoozed once", { snoozeCount: 1 }, true, false],
    ["a preview snoozed twice", { kind: "preview", snoozeCount: 2 }, true, false],
  ] as [string, Partial<NotifyItem>, boolean, boolean][])("%s: gentle %s", (_name, over, gentleSnooze, gentle) => {
    expect(cardProps(item(over), { ...state, gentleSnooze }, now).gentle).toBe(gentle);
  });

  it("offers turning off and the next time only on reminder cards with a reminder", () => {
    expect(cardProps(item(), state, now)).toMatchObject({ canTurnOff: true, nextLabel: "No more today" });
    expect(cardProps(item({ reminderId: null }), state, now)).toMatchObject({ canTurnOff: false });
    expect(cardProps(item({ kind: "info", reminderId: null, primary: null }), state, now)).toMatchObject({
      canTurnOff: false,
      nextLabel: null,
      primaryLabel: null,
    });
  });

  it.each([
    [{ primary: { label: "Start break", action: "start_break" } }, "primary", "start_break"],
    [{ primary: null }, "primary", "done"],
    [{}, "snooze", "snooze"],
    [{}, "off", "off"],
  ] as [Partial<NotifyItem>, string, string][])("%j answers %s as %s", (over, choice, action) => {
    expect(actionOf(item(over), choice)).toBe(action);
  });
});
