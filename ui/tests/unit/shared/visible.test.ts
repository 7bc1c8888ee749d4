import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { everyWhileVisible, whileVisible } from "../../../src/shared/visible";

// A document whose visibility a test switches.
class Page extends EventTarget {
  visibilityState: DocumentVisibilityState = "visible";
  set(state: DocumentVisibilityState) {
    this.visibilityState = state;
    this.dispatchEvent(new Event("visibilitychange"));
  }
}

describe("whileVisible", () => {
  it.each([
    // switches in order, then the starts and stops seen
    { name: "shown throughout", initial: "visible", steps: [], starts: 1, stops: 0 },
    { name: "hidden then shown", initial: "visible", steps: ["hidden", "visible"], starts: 2, stops: 1 },
    { name: "starts hidden", initial: "hidden", steps: [], starts: 0, stops: 0 },
    { name: "hidden twice in a row", initial: "visible", steps: ["hidden", "hidden", "visible", "visible"], starts: 2, stops: 1 },
  ] as const)("$name", ({ initial, steps, starts, stops }) => {
    const page = new Page();
    page.visibilityState = initial;
    const seen = { starts: 0, stops: 0 };
    const end = whileVisible(() => {
      seen.starts++;
      return () => seen.stops++;
    }, page as unknown as Document);
    for (const s of steps) page.set(s);
    expect(seen).toEqual({ starts, stops });
    end();
    // The final stop ends what still runs, and nothing starts after it.
    expect(seen.stops).toBe(seen.starts);
    page.set("hidden");
    page.set("visible");
    expect(seen.starts).toBe(starts);
  });
});

describe("everyWhileVisible", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("ticks while shown, not at all while hidden, and at once on each show", () => {
    const page = new Page();
    const tick = vi.fn();
    const end = everyWhileVisible(tick, 1000, page as unknown as Document);
    expect(tick).toHaveBeenCalledTimes(1);
    vi.advanceTimersByTime(3000);
    expect(tick).toHaveBeenCalledTimes(4);
    page.set("hidden");
    vi.advanceTimersByTime(60_000);
    expect(tick).toHaveBeenCalledTimes(4);
    page.set("visible");
    expect(tick).toHaveBeenCalledTimes(5);
    end();
    vi.advanceTimersByTime(5000);
    expect(tick).toHaveBeenCalledTimes(5);
  });
});
