import { readdirSync, readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { cleanup, render, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { MonthGrid } from "../../../src/main/editor/MonthGrid";
import { firstDayText, letterFigures } from "../../../src/main/first-run/letters";
import { nextLabel } from "../../../src/notify/stack";
import { appLocale, resolveLocale, timeOf } from "../../../src/shared/format";
import type { Journey } from "../../../src/shared/records";

// Thursday 17 December 2026, 09:00 in Berlin (the tests' zone); Saturday at 10:00.
const now = Date.UTC(2026, 11, 17, 8, 0) / 1000;
const saturday = Date.UTC(2026, 11, 19, 9, 0) / 1000;

const journey = (patch: Partial<Journey>): Journey => ({
  firstDay: "2026-03-05", daysTogether: 10, letter: null, remindersDone: 0, daysShowedUp: 1, bestStreak: 1,
  focusMinutes: 0, focusSessions: 0, topReminder: null, topReminderCount: 0, ...patch,
});

function withLanguage(lang: string) {
  vi.spyOn(navigator, "language", "get").mockReturnValue(lang);
}

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

describe("the locale every formatter uses", () => {
  it.each([
    ["C", undefined],
    ["POSIX", undefined],
    ["", undefined],
    ["C.UTF-8", undefined],
    ["en_US", "en-US"],
    ["en_US.UTF-8", "en-US"],
    ["de_DE@euro", "de-DE"],
    ["en-GB", "en-GB"],
    ["not a language", undefined],
  ])("%j resolves to %s", (lang, tag) => {
    expect(resolveLocale(lang)).toBe(tag);
  });

  it("follows a change of the reported language", () => {
    withLanguage("de_DE");
    expect(appLocale()).toBe("de-DE");
    withLanguage("C");
    expect(appLocale()).toBeUndefined();
  });
});

// Each of these threw under a language Intl refuses, and blanked what drew it.
describe.each(["C", "", "POSIX", "en_US"])("with the language %j", (lang) => {
  it("writes a card's next label on another day", () => {
    withLanguage(lang);
    expect(nextLabel(saturday, now)).toBe(`Next Sat ${timeOf(saturday)}`);
  });

  it("draws the editor's month grid", () => {
    withLanguage(lang);
    render(<MonthGrid value={null} today="2026-12-17" onPick={() => {}} onClose={() => {}} />);
    expect(screen.getByText("December 2026")).toBeTruthy();
    expect(screen.getByRole("button", { name: "Thursday, December 17" })).toBeTruthy();
  });

  it("writes a letter's first day and figures", () => {
    withLanguage(lang);
    expect(firstDayText("2026-03-05")).toBe("March 5, 2026");
    expect(letterFigures(journey({ remindersDone: 1234, focusMinutes: 60 }))?.[0].value).toBe("1,234");
  });
});

// The pages' sources: a language handed to Intl goes through the one resolver above.
function sources(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? sources(path) : /\.tsx?$/.test(name) ? [path] : [];
  });
}

it("no page reads the raw language but the resolver", () => {
  const root = resolve(import.meta.dirname, "../../../src");
  const raw = sources(root).filter((f) => !f.endsWith(join("shared", "format.ts")) && readFileSync(f, "utf8").includes("navigator.language"));
  expect(raw).toEqual([]);
});
