import { describe, expect, it } from "vitest";
import { type Session, useBrowser } from "./support/harness";

const e2e = useBrowser();

const pill = (s: Session) => s.page.getByRole("main", { name: "Focus timer" });
const reads = (s: Session) => pill(s).locator(".timer-text").innerText();

describe("timer page", () => {
  it("follows a focus phase from start through pause, resume and reset", async () => {
    const s = await e2e.open("timer", { colorScheme: "light" });
    await expect.poll(() => s.calls("focus_get").length).toBe(1);
    expect(await pill(s).count()).toBe(0);

    // Started elsewhere (the main page or the tray): the page hears of it.
    await s.command("focus_start", { phase: "focus" });
    await pill(s).waitFor();
    expect(await s.page.getByRole("heading", { name: "Focus timer" }).count()).toBe(1);
    expect(await reads(s)).toMatch(/^2[45]:\d\d\nFocus$/);
    // A 220 x 44 pill in the middle of the 232 x 60 window.
    expect(await pill(s).boundingBox()).toEqual({ x: 6, y: 8, width: 220, height: 44 });

    await s.clock(s.now + 10 * 60);
    await expect.poll(() => reads(s)).toMatch(/^1[45]:\d\d\nFocus$/);
    await s.shot("running");

    await pill(s).getByRole("button", { name: "Pause" }).click();
    await expect.poll(() => reads(s)).toBe("15:00\nPaused");
    await s.clock(s.now + 5 * 60);
    await s.idle(300);
    expect(await reads(s)).toBe("15:00\nPaused");
    await s.shot("paused");
    await s.page.emulateMedia({ colorScheme: "dark" });
    await s.page.locator('html[data-theme="dark"]').waitFor({ state: "attached" });
    await s.shot("paused");

    await pill(s).getByRole("button", { name: "Resume" }).click();
    await expect.poll(() => reads(s)).toMatch(/^1[45]:\d\d\nFocus$/);
    await s.shot("running");
    expect(await pill(s).getByRole("button", { name: "Pause" }).count()).toBe(1);

    await pill(s).getByRole("button", { name: "Stop session" }).click();
    await pill(s).waitFor({ state: "detached" });
    expect((await s.command("focus_get")).phase).toBe("idle");
    expect(s.calls("focus_pause")).toHaveLength(1);
    expect(s.calls("focus_resume")).toHaveLength(1);
    expect(s.calls("focus_reset")).toHaveLength(1);
  });

  it("shows a paused break as Paused with Resume, and Break once resumed", async () => {
    const s = await e2e.open("timer", {
      before: async (s) => {
        await s.command("focus_start", { phase: "short_break" });
        await s.command("focus_pause");
      },
    });
    await pill(s).waitFor();
    expect(await reads(s)).toBe("05:00\nPaused");
    await pill(s).getByRole("button", { name: "Resume" }).click();
    await expect.poll(() => reads(s)).toMatch(/^0[45]:\d\d\nBreak$/);
    expect(await pill(s).getByRole("button", { name: "Pause" }).count()).toBe(1);
  });

  it("reads 00:00 past the end until the native side moves on, and moves the window when the pill is dragged", async () => {
    const s = await e2e.open("timer", { before: (s) => s.command("focus_start", { phase: "long_break", minutes: 1 }) });
    await pill(s).waitFor();
    await s.page.clock.setSystemTime((s.now + 61) * 1000);
    await expect.poll(() => reads(s)).toBe("00:00\nLong break");

    await pill(s).locator(".timer-text").dispatchEvent("pointerdown", { button: 0 });
    await pill(s).getByRole("button", { name: "Pause" }).dispatchEvent("pointerdown", { button: 0 });
    expect(s.shellCalls).toEqual(["start-drag"]);
  });
});
