import { describe, expect, it } from "vitest";
import { hashOf, routeFromHash, shortcutOf } from "../../../src/main/app-routes";
import { pauseStatus } from "../../../src/main/frame/status";
import { updatePill } from "../../../src/main/frame/update";
import type { UpdateStatus } from "../../../src/shared/records";

describe("routes", () => {
  it.each([
    ["", "today"],
    ["#/reminders", "reminders"],
    ["#settings", "settings"],
    ["#/nowhere", "today"],
    ["#/Focus", "today"],
  ])("%j opens %s", (hash, route) => {
    expect(routeFromHash(hash)).toBe(route);
    expect(routeFromHash(hashOf(routeFromHash(hash)))).toBe(route);
  });
});

describe("shortcuts", () => {
  const key = (k: string, extra: { alt?: boolean; ctrl?: boolean } = {}) =>
    shortcutOf({ key: k, ctrlKey: extra.ctrl ?? true, altKey: extra.alt ?? false });
  it.each([
    ["1", { go: "today" }],
    ["2", { go: "reminders", resetFilter: true }],
    ["3", { go: "focus" }],
    ["4", { go: "progress" }],
    ["5", { go: "settings" }],
    [",", { go: "settings" }],
    ["n", { newReminder: true }],
    ["N", { newReminder: true }],
    ["w", { hide: true }],
    ["6", null],
    ["Enter", null],
  ])("Ctrl+%s", (k, expected) => {
    expect(key(k)).toEqual(expected);
  });

  it("ignores Alt and presses without Ctrl", () => {
    expect(key("1", { alt: true })).toBeNull();
    expect(key("n", { ctrl: false })).toBeNull();
  });
});

describe("status pill", () => {
  const now = Date.UTC(2026, 11, 17, 8, 0) / 1000;
  it.each([
    [null, { paused: false, label: "Reminders on", title: "Pause reminders for a while" }],
    [now - 1, { paused: false, label: "Reminders on", title: "Pause reminders for a while" }],
    [now, { paused: false, label: "Reminders on", title: "Pause reminders for a while" }],
    [now + 1800, { paused: true, label: "Paused until 9:30 AM", title: "Change or end the pause" }],
  ])("paused until %s", (until, expected) => {
    expect(pauseStatus(until, now)).toEqual(expected);
  });
});

describe("update pill", () => {
  const status = (state: UpdateStatus["state"], progress: number | null = null): UpdateStatus => ({
    state,
    current: "1.1.0",
    version: "1.2.0",
    notes: null,
    progress,
    error: null,
  });
  it.each([
    [status("available"), { label: "Update", enabled: true }],
    [status("downloading"), { label: "Updating…", enabled: false }],
    [status("downloading", 0.416), { label: "42%", enabled: false }],
    [status("installing"), { label: "Restarting…", enabled: false }],
  ])("%j", (s, expected) => {
    expect(updatePill(s)).toEqual({ ...expected, title: "Update to 1.2.0 and restart" });
  });

  it.each(["off", "idle", "checking", "none", "error"] as const)("hides while %s", (state) => {
    expect(updatePill(status(state))).toBeNull();
  });
});
