import { cleanup, render } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { Calendar } from "../../../src/main/screens/reminders/Calendar";
import { footText } from "../../../src/main/screens/reminders/Tile";
import { MainStore } from "../../../src/main/store";
import { timeOf } from "../../../src/shared/format";
import type { Boot, Settings, UpdateStatus } from "../../../src/shared/records";
import { reminder } from "../support/records";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
  vi.unstubAllGlobals();
});

// Thursday 17 December 2026, 09:00 in Berlin (the tests' zone).
const now = Date.UTC(2026, 11, 17, 8, 0) / 1000;

describe("a reminder tile's foot", () => {
  it.each([
    ["on, with a next time", { nextFireAt: now + 3600 }, `${timeOf(now + 3600)} · in 1 h`],
    ["off", { enabled: false, nextFireAt: null }, "Off"],
    ["on, with no time ahead", { enabled: true, nextFireAt: null }, "Not scheduled right now"],
    ["snoozed", { snoozedUntil: now + 600 }, `Snoozed · ${timeOf(now + 600)}`],
    ["a past one-time reminder", { recurrenceType: "once" as const, nextFireAt: null, lastFiredAt: now - 60 }, "Done"],
  ])("%s reads %j", (_what, patch, text) => {
    expect(footText(reminder(1, patch), now)).toBe(text);
  });
});

describe("the calendar's weekday heads", () => {
  it.each([
    ["en-US", ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]],
    ["de-DE", ["Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"]],
    ["fr-FR", ["lun", "mar", "mer", "jeu", "ven", "sam", "dim"]],
  ])("are in the person's language (%s), Monday first", (lang, heads) => {
    vi.spyOn(navigator, "language", "get").mockReturnValue(lang);
    const { container } = render(
      <Calendar year={2026} month={11} today="2026-12-17" selected="2026-12-17" days={new Map()} isOnce={() => false}
        colourOf={() => "lilac"} onMonth={() => {}} onToday={() => {}} onSelect={() => {}} onKey={() => {}} focusSelected={false} />,
    );
    // Whether an abbreviation ends in a dot changes between CLDR versions.
    const shown = [...container.querySelectorAll(".cal-week span")].map((s) => s.textContent?.replace(/\.$/, ""));
    expect(shown).toEqual(heads);
  });
});

describe("the update status read at start", () => {
  const status = (state: UpdateStatus["state"]): UpdateStatus => ({ state, current: "1.1.0", version: "1.2.0", notes: null, progress: null, error: null });
  const boot: Boot = { settings: { theme: "light" } as Settings, categories: [], platform: "linux", version: "1.1.0", dataDir: "/tmp/x" };

  it("does not overwrite an update event that came while it was out", async () => {
    let answer!: (s: UpdateStatus) => void;
    vi.stubGlobal("ilvane", { invoke: () => new Promise((done) => (answer = done)), listen: () => () => {} });
    const store = new MainStore(boot, "today");
    const read = store.readUpdateStatus();
    store.setUpdate(status("downloading"));
    answer(status("available"));
    await read;
    expect(store.state.update?.state).toBe("downloading");
    store.dispose();
  });

  it("is taken when no event came first", async () => {
    vi.stubGlobal("ilvane", { invoke: async () => status("available"), listen: () => () => {} });
    const store = new MainStore(boot, "today");
    await store.readUpdateStatus();
    expect(store.state.update?.state).toBe("available");
    store.dispose();
  });
});
