import { describe, expect, it } from "vitest";
import { changedSwitches, countOn, finishToast, wizardSections, withNewReminders } from "../../src/main/first-run/wizard";
import type { Category } from "../../src/shared/records";
import { reminder } from "./support/records";

const at = (hh: number, mm: number) => new Date(2026, 11, 17, hh, mm).getTime() / 1000;

const category = (id: number, name: string): Category => ({ id, name, icon: "droplet", gradientId: "sky", builtin: true, sortOrder: id });

describe("the wizard's Finish toast", () => {
  it.each([
    ["none on", [reminder(1, { enabled: false })], "No reminders on. Choose some any time from Reminders."],
    ["an empty list", [], "No reminders on. Choose some any time from Reminders."],
    ["one on", [reminder(1, { title: "Drink water 💧", nextFireAt: at(10, 0) })], "1 reminder on. Next: Drink water 💧 at 10:00 AM."],
    [
      "the earliest of several, switched-off ones ignored",
      [
        reminder(1, { title: "Stretch", nextFireAt: at(10, 30) }),
        reminder(2, { title: "Rest your eyes", nextFireAt: at(9, 20) }),
        reminder(3, { title: "Off", enabled: false, nextFireAt: at(9, 5) }),
        reminder(4, { title: "Unscheduled", nextFireAt: null }),
      ],
      "3 reminders on. Next: Rest your eyes at 9:20 AM.",
    ],
    ["on but none has a next time", [reminder(1), reminder(2)], "2 reminders on."],
  ])("%s", (_name, list, text) => {
    expect(finishToast(list)).toBe(text);
  });
});

describe("the wizard's reminder switches", () => {
  const cats = [category(1, "Hydration"), category(2, "Physical wellness"), category(3, "Personal")];
  const list = [
    reminder(1, { categoryId: 2 }),
    reminder(2, { categoryId: 1, enabled: false }),
    reminder(3, { categoryId: null }),
    reminder(4, { categoryId: 99 }),
    reminder(5, { categoryId: 2 }),
  ];

  it("groups by type in the types' order, then Other for none or a lost type", () => {
    expect(wizardSections(list, cats).map((s) => [s.heading, s.reminders.map((r) => r.id)])).toEqual([
      ["Hydration", [2]],
      ["Physical wellness", [1, 5]],
      ["Other", [3, 4]],
    ]);
  });

  it("keeps choices, adds later reminders with their own state and sends only the differences", () => {
    let switches = withNewReminders(new Map(), list);
    expect(countOn(switches, list)).toBe(4);
    switches.set(1, false);
    switches.set(2, true);
    switches.set(3, false);
    switches.set(3, true);
    const later = [...list, reminder(6, { enabled: false })];
    switches = withNewReminders(switches, later);
    expect(switches.get(1)).toBe(false);
    expect(switches.get(6)).toBe(false);
    expect(countOn(switches, later)).toBe(4);
    expect(changedSwitches(switches, later)).toEqual([
      { id: 1, enabled: false },
      { id: 2, enabled: true },
    ]);
  });
});
