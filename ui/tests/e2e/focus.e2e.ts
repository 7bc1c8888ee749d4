import { describe, expect, it } from "vitest";
import { type Session, useBrowser } from "./support/harness";

const e2e = useBrowser();


async function openFocus(s: Session) {
  await s.page.locator("header.top-bar").waitFor();
  await s.page.getByRole("navigation", { name: "Screens" }).getByRole("button", { name: "Focus" }).click();
  await s.page.getByRole("heading", { level: 1, name: /^Focus/ }).waitFor();
}

const stage = (s: Session) => s.page.getByRole("region", { name: "Timer" });
const ring = (s: Session) => stage(s).getByRole("img");
const ringLabel = (s: Session) => ring(s).getAttribute("aria-label");
const focusState = (s: Session) => s.command("focus_get");

// Both clocks to one instant, and the page's held there: the ring must read exact times.
async function at(s: Session, seconds: number) {
  await s.clock(seconds);
  await s.page.clock.setFixedTime(seconds * 1000);
}

describe("focus screen", () => {
  it("starts, pauses, resumes and resets a session, and a reload mid-session shows the same time", async () => {
    const s = await e2e.open("main", { colorScheme: "light", viewport: { width: 1120, height: 960 } });
    await openFocus(s);
    await at(s, s.now);
    expect(await ringLabel(s)).toBe("Ready: 25:00 left");
    expect(await s.page.getByText("Ready when you are").count()).toBe(1);
    expect(await stage(s).getByText("Long break after 4 focus sessions").count()).toBe(1);
    await expect.poll(() => s.page.locator(".focus-dnd-status").textContent()).toContain("Do Not Disturb");
    await s.shot("focus-idle");
    await s.theme("dark");
    await s.shot("focus-idle");

    await stage(s).getByRole("button", { name: "Start" }).click();
    await expect.poll(() => ringLabel(s)).toBe("Focus: 25:00 left");
    expect(s.calls("focus_start").at(-1)!.args).toEqual({ phase: "focus" });
    expect(await stage(s).getByText("0 of 4 focus sessions done · then a long break").count()).toBe(1);

    await at(s, s.now + 7 * 60 + 30);
    await expect.poll(() => ringLabel(s)).toBe("Focus: 17:30 left");
    expect(await s.page.getByText("You're in the zone").count()).toBe(1);
    await s.shot("focus-running");
    await s.theme("light");
    await s.shot("focus-running");

    await stage(s).getByRole("button", { name: "Pause" }).click();
    await expect.poll(() => ringLabel(s)).toBe("Focus: 17:30 left");
    await stage(s).getByText("Focus · Paused").waitFor();
    await at(s, s.now + 120);
    await s.idle(300);
    expect(await ringLabel(s)).toBe("Focus: 17:30 left");
    expect(await s.page.getByText("Paused for now").count()).toBe(1);
    await s.shot("focus-paused");

    await stage(s).getByRole("button", { name: "Resume" }).click();
    await stage(s).getByRole("button", { name: "Pause" }).waitFor();
    await at(s, s.now + 90);
    await expect.poll(() => ringLabel(s)).toBe("Focus: 16:00 left");

    // Closing and showing the window again loads the page anew.
    await s.page.reload();
    await openFocus(s);
    await at(s, s.now);
    await expect.poll(() => ringLabel(s)).toBe("Focus: 16:00 left");
    expect((await focusState(s)).running).toBe(true);

    await stage(s).getByRole("button", { name: "Reset timer" }).click();
    await expect.poll(() => ringLabel(s)).toBe("Ready: 25:00 left");
    expect((await focusState(s)).phase).toBe("idle");
    for (const c of ["focus_pause", "focus_resume", "focus_reset"]) expect(s.calls(c)).toHaveLength(1);
  });

  it("starts with the type's own minutes when the custom field holds 0 or nothing", async () => {
    const s = await e2e.open("main");
    await openFocus(s);
    await at(s, s.now);
    const custom = stage(s).getByRole("spinbutton", { name: "Custom duration in minutes" });

    await stage(s).getByRole("button", { name: "Short 5" }).click();
    await custom.fill("0");
    expect(await ringLabel(s)).toBe("Ready: 05:00 left");
    await stage(s).getByRole("button", { name: "Start" }).click();
    await expect.poll(() => ringLabel(s)).toBe("Short break: 05:00 left");
    expect(s.calls("focus_start").at(-1)!.args).toEqual({ phase: "short_break" });
    expect((await focusState(s)).durationMs).toBe(5 * 60_000);
    expect(await s.page.getByText("Enjoy the break").count()).toBe(1);
    await stage(s).getByRole("button", { name: "Reset timer" }).click();

    await custom.fill("");
    await stage(s).getByRole("button", { name: "Start" }).click();
    await expect.poll(() => ringLabel(s)).toBe("Focus: 25:00 left");
    expect(s.calls("focus_start").at(-1)!.args).toEqual({ phase: "focus" });
    await stage(s).getByRole("button", { name: "Reset timer" }).click();

    await custom.fill("12");
    await stage(s).getByRole("button", { name: "Start" }).click();
    await expect.poll(() => ringLabel(s)).toBe("Focus: 12:00 left");
    expect(s.calls("focus_start").at(-1)!.args).toEqual({ phase: "focus", minutes: 12 });
  });

  it("stores session lengths on leaving a field or Enter, refusing what is out of range, and remembers the timer's mode", async () => {
    const s = await e2e.open("main", {
      before: async (s) => {
        const settings = await s.command("get_settings");
        await s.command("update_settings", { settings: { ...settings, timerDisplay: "both" } });
      },
    });
    await openFocus(s);
    const every = s.page.getByRole("spinbutton", { name: "Long break every" });
    await every.fill("13");
    await every.press("Enter");
    expect(await every.inputValue()).toBe("4");
    await every.fill("3");
    await s.page.getByRole("spinbutton", { name: "Focus" }).click();
    await expect.poll(async () => (await s.command("get_settings")).longBreakEvery).toBe(3);
    expect(await stage(s).getByText("Long break after 3 focus sessions").count()).toBe(1);

    const shortBreak = s.page.getByRole("spinbutton", { name: "Short break" });
    await shortBreak.fill("200");
    await shortBreak.press("Enter");
    expect(await shortBreak.inputValue()).toBe("5");
    expect(s.calls("update_settings")).toHaveLength(1);

    const floating = s.page.getByRole("switch", { name: "While a session runs, show the timer" });
    await floating.click();
    await expect.poll(async () => (await s.command("get_settings")).timerDisplay).toBe("off");
    await floating.click();
    await expect.poll(async () => (await s.command("get_settings")).timerDisplay).toBe("both");
  });
});
