import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { applyTheme, resolveTheme, setRootTheme } from "../../../src/shared/theme";

// A desktop preference that can change while the page is open.
function desktop(dark: boolean, reduce = false) {
  const listeners = new Set<() => void>();
  const scheme = {
    get matches() {
      return dark;
    },
    addEventListener: (_: string, fn: () => void) => listeners.add(fn),
    removeEventListener: (_: string, fn: () => void) => listeners.delete(fn),
  };
  vi.stubGlobal("matchMedia", (q: string) => (q.includes("color-scheme") ? scheme : { matches: reduce }));
  return {
    listeners,
    switchTo(next: boolean) {
      dark = next;
      listeners.forEach((fn) => fn());
    },
  };
}

const root = document.documentElement;

beforeEach(() => {
  vi.useFakeTimers();
  delete root.dataset.theme;
  root.classList.remove("theme-fade");
});
afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe("theme", () => {
  it.each([
    ["light", true, "light"],
    ["dark", false, "dark"],
    ["system", true, "dark"],
    ["system", false, "light"],
    [undefined, true, "dark"],
  ])("%s with a dark desktop %s is %s", (setting, prefersDark, theme) => {
    expect(resolveTheme(setting, prefersDark)).toBe(theme);
  });

  it("follows the desktop while set to system, and stops when told", () => {
    const d = desktop(false);
    const stop = applyTheme("system");
    expect(root.dataset.theme).toBe("light");
    d.switchTo(true);
    expect(root.dataset.theme).toBe("dark");
    stop();
    expect(d.listeners.size).toBe(0);
    d.switchTo(false);
    expect(root.dataset.theme).toBe("dark");
  });

  it("does not follow the desktop when set to light or dark", () => {
    const d = desktop(true);
    applyTheme("light");
    expect(root.dataset.theme).toBe("light");
    expect(d.listeners.size).toBe(0);
  });

  it("fades for 450 ms on a real change only, and not under reduced motion", () => {
    desktop(false);
    setRootTheme("dark");
    expect(root.classList.contains("theme-fade")).toBe(false);
    setRootTheme("light");
    expect(root.classList.contains("theme-fade")).toBe(true);
    vi.advanceTimersByTime(449);
    expect(root.classList.contains("theme-fade")).toBe(true);
    vi.advanceTimersByTime(1);
    expect(root.classList.contains("theme-fade")).toBe(false);
    setRootTheme("light");
    expect(root.classList.contains("theme-fade")).toBe(false);

    desktop(false, true);
    setRootTheme("dark");
    expect(root.dataset.theme).toBe("dark");
    expect(root.classList.contains("theme-fade")).toBe(false);
  });
});
