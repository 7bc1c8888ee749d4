import { describe, expect, it } from "vitest";
import { readSupport, showSupport } from "../../src/main/screens/today/support";

const DAY = 86_400_000;
const NOW = 1_800_000_000_000;

describe("support notice", () => {
  it.each([
    ["missing", null],
    ["unreadable", "{nope"],
    ["without a numeric firstSeen", '{"firstSeen":"yesterday","done":true}'],
  ])("a %s record starts afresh from now", (_name, raw) => {
    expect(readSupport(raw, NOW)).toEqual({ firstSeen: NOW, hideUntil: 0, done: false });
  });

  it.each([
    ["six days in", { firstSeen: NOW - 6 * DAY, hideUntil: 0, done: false }, true, false],
    ["seven days in", { firstSeen: NOW - 7 * DAY, hideUntil: 0, done: false }, true, true],
    ["before the welcome", { firstSeen: NOW - 30 * DAY, hideUntil: 0, done: false }, false, false],
    ["already supported", { firstSeen: NOW - 30 * DAY, hideUntil: 0, done: true }, true, false],
    ["hidden for a while", { firstSeen: NOW - 30 * DAY, hideUntil: NOW + 1, done: false }, true, false],
    ["hidden until now", { firstSeen: NOW - 30 * DAY, hideUntil: NOW, done: false }, true, true],
  ])("%s", (_name, record, welcomeShown, shown) => {
    expect(showSupport(record, welcomeShown, NOW)).toBe(shown);
  });

  it("keeps a stored record", () => {
    expect(readSupport('{"firstSeen":5,"hideUntil":9,"done":true}', NOW)).toEqual({ firstSeen: 5, hideUntil: 9, done: true });
  });
});
