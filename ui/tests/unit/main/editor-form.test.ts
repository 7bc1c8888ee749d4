import { describe, expect, it } from "vitest";
import {
  changeKind,
  changeType,
  chooseColour,
  openEditor,
  savedText,
  toggleIdea,
  toInput,
} from "../../../src/main/editor/form";
import { IDEAS } from "../../../src/main/editor/ideas";
import type { Reminder } from "../../../src/shared/records";
import { at, categories, form, quiet, settings } from "./editor-fixture";

const stored: Reminder = {
  ...form({ title: "Pay rent", recurrenceType: "once", scheduledDate: "2026-11-01", scheduledTimes: ["10:00"], enabled: false, gradientId: "coral", categoryId: 3 }),
  id: 7,
  nextFireAt: null,
  lastFiredAt: 1,
  snoozedUntil: null,
  createdAt: 1,
  updatedAt: 1,
};

describe("opening", () => {
  it("starts a new reminder on the Custom type at the default slot", () => {
    const s = openEditor({}, categories, settings, at("10:07"));
    expect(s.form).toMatchObject({
      id: null,
      title: "",
      categoryId: 4,
      recurrenceType: "daily",
      scheduledDate: null,
      scheduledTimes: ["10:30"],
      recurrenceDays: [0, 1, 2, 3, 4],
      intervalMinutes: 60,
      gradientId: "lilac",
      enabled: true,
      snoozeDuration: null,
    });
    expect(s.handColour).toBe(false);
  });

  it.each([
    ["a requested type", { categoryId: 1 }, categories, 1, "aqua"],
    ["no Custom type: the first", {}, categories.filter((c) => c.name !== "Custom"), 1, "aqua"],
    ["an unknown type: Custom", { categoryId: 99 }, categories, 4, "lilac"],
  ])("with %s", (_, req, cats, typeId, colour) => {
    const s = openEditor(req, cats, settings, at("10:07"));
    expect([s.form.categoryId, s.form.gradientId]).toEqual([typeId, colour]);
  });

  it("edits a reminder as stored, colour counted as chosen", () => {
    const s = openEditor({ reminder: stored }, categories, settings, at("10:07"));
    expect(s.form).toMatchObject({ id: 7, scheduledDate: "2026-11-01", enabled: false, gradientId: "coral" });
    expect(s.handColour).toBe(true);
  });

  it("uses a past one-time reminder again at the default slot, switched on", () => {
    const s = openEditor({ reminder: { ...stored, recurrenceType: "daily" }, reuse: true }, categories, settings, at("22:20"));
    expect(s.form).toMatchObject({ id: 7, recurrenceType: "once", scheduledDate: "2026-12-17", scheduledTimes: ["09:00"], enabled: true });
  });

  it("applies an idea it is opened with", () => {
    const s = openEditor({ template: { ...IDEAS[3] } }, categories, settings, at("10:07"));
    expect(s.form).toMatchObject({ title: "Take a lunch break", scheduledTimes: ["13:00"], icon: "utensils" });
    expect(s.idea?.index).toBe(3);
  });
});

describe("ideas", () => {
  it("choosing an idea and then the same idea again restores the form", () => {
    const start = changeType(openEditor({}, categories, settings, at("10:07")), 2, categories);
    const typed = { ...start, form: { ...start.form, title: "My own", scheduledTimes: ["08:00", "12:00"] } };
    const water = toggleIdea(typed, 0, categories, settings, at("10:07"));
    expect(water.form).toMatchObject({
      title: "Drink water 💧",
      description: "A few sips now keeps the afternoon slump away.",
      categoryId: 1,
      gradientId: "sky",
      icon: "droplet",
      recurrenceType: "interval",
      intervalMinutes: 60,
      recurrenceDays: [],
    });
    expect(water.handColour).toBe(true);
    const back = toggleIdea(water, 0, categories, settings, at("10:07"));
    expect(back).toEqual({ ...typed, idea: null });
  });

  it("another idea replaces the first; a type name we lack keeps the type", () => {
    const start = openEditor({}, categories, settings, at("10:07"));
    const water = toggleIdea(start, 0, categories, settings, at("10:07"));
    const plan = toggleIdea(water, 5, categories, settings, at("10:07"));
    expect(plan.form).toMatchObject({ title: "Review your priorities", categoryId: 1, recurrenceType: "weekly", recurrenceDays: [0, 1, 2, 3, 4], scheduledTimes: ["09:15"] });
    expect(toggleIdea(plan, 5, categories, settings, at("10:07")).form).toEqual(water.form);
  });

  it.each([
    ["ahead today", "08:00", { scheduledDate: "2026-12-16", scheduledTimes: ["10:00"] }],
    ["passed today", "10:07", { scheduledDate: "2026-12-16", scheduledTimes: ["10:30"] }],
    ["too late today", "22:40", { scheduledDate: "2026-12-17", scheduledTimes: ["10:00"] }],
  ])("a one-time idea takes the slot for its time: %s", (_, now, expected) => {
    const s = toggleIdea(openEditor({}, categories, settings, at(now)), 7, categories, settings, at(now));
    expect(s.form).toMatchObject({ recurrenceType: "once", ...expected });
  });
});

describe("changing type, colour and kind", () => {
  const fresh = () => openEditor({}, categories, settings, at("10:07"));

  it("a type's colour follows until a colour is chosen; the picture stays only on Custom", () => {
    const withPicture = { ...fresh(), form: { ...fresh().form, icon: "coffee" } };
    expect(changeType(withPicture, 4, categories).form).toMatchObject({ icon: "coffee", gradientId: "lilac" });
    const hydration = changeType(withPicture, 1, categories);
    expect(hydration.form).toMatchObject({ icon: null, gradientId: "aqua" });
    const chosen = chooseColour(hydration, "butter");
    expect(changeType(chosen, 2, categories).form.gradientId).toBe("butter");
  });

  it.each([
    ["to once, time still ahead today", {}, "once", { scheduledDate: "2026-12-16", scheduledTimes: ["10:30"] }],
    ["to once, first time passed", { scheduledTimes: ["08:00", "19:00"] }, "once", { scheduledDate: "2026-12-16", scheduledTimes: ["10:30"] }],
    ["to once keeps a date with a time ahead", { recurrenceType: "once", scheduledDate: "2026-12-20", scheduledTimes: ["08:00", "19:00"] }, "once", { scheduledDate: "2026-12-20", scheduledTimes: ["08:00", "19:00"] }],
    ["away from once clears the date", { recurrenceType: "once", scheduledDate: "2026-12-20" }, "daily", { scheduledDate: null }],
    ["to weekly with no days", { recurrenceDays: [] }, "weekly", { recurrenceDays: [0, 1, 2, 3, 4] }],
    ["to weekly keeps days", { recurrenceDays: [5] }, "weekly", { recurrenceDays: [5] }],
    ["to interval clears days, keeps the gap", { recurrenceDays: [5], intervalMinutes: 45 }, "interval", { recurrenceDays: [], intervalMinutes: 45 }],
    ["to interval with no gap", { intervalMinutes: null }, "interval", { intervalMinutes: 60 }],
    ["back from interval with no times", { recurrenceType: "interval", scheduledTimes: [] }, "daily", { scheduledTimes: ["10:30"] }],
  ] as const)("%s", (_, fields, kind, expected) => {
    const s = { ...fresh(), form: form(fields) };
    expect(changeKind(s, kind, settings, at("10:07")).form).toMatchObject(expected);
  });
});

describe("saving", () => {
  it("sends no times for an interval, an hour for an empty gap; sorted unique times and no gap otherwise", () => {
    expect(toInput(form({ recurrenceType: "interval", intervalMinutes: null, scheduledTimes: ["10:00"] }), settings)).toMatchObject({ scheduledTimes: [], intervalMinutes: 60 });
    expect(
      toInput(form({ title: "  Tea ", scheduledTimes: ["12:00", "", "08:00", "12:00"], intervalMinutes: 45, windowStart: "09:00", windowEnd: "10:00" }), settings),
    ).toMatchObject({ title: "Tea", scheduledTimes: ["08:00", "12:00"], intervalMinutes: null, windowStart: null, windowEnd: null });
  });

  it("keeps ringing in quiet hours only while a time is quiet", () => {
    expect(toInput(form({ ringInQuiet: true, scheduledTimes: ["23:00"] }), quiet()).ringInQuiet).toBe(true);
    expect(toInput(form({ ringInQuiet: true, scheduledTimes: ["12:00"] }), quiet()).ringInQuiet).toBe(false);
  });

  it.each([
    ["new", form({ title: " Tea " }), settings, "“Tea” is all set"],
    ["reuse", form({ title: "Tea" }), settings, "“Tea” is back on"],
    ["edit", form({ title: "Tea" }), settings, "Saved"],
    ["new", form({ title: "Tea", recurrenceType: "once", scheduledTimes: ["23:00"] }), quiet(), "“Tea” is all set. It will wait until 7:00 AM."],
    ["edit", form({ title: "Tea", scheduledTimes: ["23:00"] }), quiet(), "Saved. It won't ring during quiet hours."],
    ["edit", form({ title: "Tea", scheduledTimes: ["23:00"], ringInQuiet: true }), quiet(), "Saved"],
  ] as const)("the %s toast", (mode, f, s, text) => {
    expect(savedText(mode, f, s)).toBe(text);
  });
});
