import { afterEach, describe, expect, it, vi } from "vitest";
import { localKeys, notShownKey, readChoice, readLocal, remindersViews, settingsSections, writeLocal } from "../../../src/main/store-local";

afterEach(() => {
  vi.restoreAllMocks();
  window.localStorage.clear();
});

describe("local storage", () => {
  it("reads back what it wrote, and a stored word outside its set reads as the default", () => {
    writeLocal(localKeys.remindersView, "list");
    expect(readChoice(localKeys.remindersView, remindersViews)).toBe("list");
    writeLocal(localKeys.settingsSection, "everything");
    expect(readChoice(localKeys.settingsSection, settingsSections)).toBe("screen");
    expect(readChoice(localKeys.remindersView + ".absent", remindersViews)).toBe("calendar");
  });

  it("treats a storage that refuses as empty and drops refused writes", () => {
    const refusing = {
      getItem: () => {
        throw new DOMException("denied", "SecurityError");
      },
      setItem: () => {
        throw new DOMException("full", "QuotaExceededError");
      },
    };
    vi.spyOn(window, "localStorage", "get").mockReturnValue(refusing as unknown as Storage);
    expect(() => writeLocal(localKeys.tour, "done")).not.toThrow();
    expect(readLocal(localKeys.tour)).toBeNull();
    expect(readChoice(localKeys.remindersView, remindersViews)).toBe("calendar");
    // A storage switched off altogether throws on being reached at all.
    vi.spyOn(window, "localStorage", "get").mockImplementation(() => {
      throw new DOMException("off", "SecurityError");
    });
    expect(readLocal(localKeys.tour)).toBeNull();
    expect(() => writeLocal(localKeys.tour, "done")).not.toThrow();
  });

  it("names the missed-reminders notice by the browser's date of today", () => {
    expect(notShownKey(new Date(2026, 11, 17, 9))).toBe("kivra.notshown.Thu Dec 17 2026");
  });
});
