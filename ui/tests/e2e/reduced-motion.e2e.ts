import { describe, expect, it } from "vitest";
import { openSection, openSettings } from "./settings-support";
import { type Session, startTime, useBrowser } from "./support/harness";

const e2e = useBrowser();

const focused = (s: Session) => s.page.evaluate(() => document.activeElement?.textContent ?? null);

// The three menus built on the one menu component, each opened by its own button.
const menus: [string, string, string, string, string, (s: Session) => Promise<void>][] = [
  ["the pause menu of the status pill", "Pause reminders for", "Reminders on", "30 Minutes", "1 Hour", async (s) => {
    await s.page.locator("header.top-bar").waitFor();
  }],
  ["Today's Change menu", "Pause reminders for", "Change", "30 Minutes", "1 Hour", async (s) => {
    await s.page.getByText("Taking a breather until 9:30 AM. Reminders will wait.").waitFor();
  }],
  ["Settings' Write with menu", "Write with", "Write an email", "Email app", "Gmailin browser", async (s) => {
    await openSettings(s);
    await openSection(s, "App");
  }],
];

describe("reduced motion", () => {
  it.each(menus)("leaves %s working from the keyboard", async (_what, label, trigger, first, second, reach) => {
    const s = await e2e.open("main", {
      reducedMotion: true,
      before: async (s) => {
        if (trigger === "Change") await s.command("pause", { length: "30" });
      },
    });
    await reach(s);
    await s.page.getByRole("button", { name: trigger, exact: true }).click();
    const menu = s.page.getByRole("menu", { name: label });
    await menu.waitFor();
    await expect.poll(() => focused(s)).toBe(first);
    await s.page.keyboard.press("ArrowDown");
    expect(await focused(s)).toBe(second);
    await s.page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
    expect(await focused(s)).toBe(trigger);
  });

  it("gives no transition to what declares none, and cuts what is declared to 1 ms", async () => {
    const s = await e2e.open("main", { reducedMotion: true });
    await s.page.locator("header.top-bar").waitFor();
    const motion = (selector: string) =>
      s.page.locator(selector).first().evaluate((e) => {
        const style = getComputedStyle(e);
        return [style.transitionProperty, style.transitionDuration];
      });
    expect(await motion("header.top-bar h1, header.top-bar .brand-name, header.top-bar span")).toEqual(["none", "0.001s"]);
    const [property, duration] = await motion(".nav-pill button, nav button");
    expect(property).not.toBe("none");
    expect(property).not.toBe("all");
    expect(duration.split(", ").every((d) => d === "0.001s")).toBe(true);
  });
});

// Saves a one-time reminder for today at 09:01 (the tests start at 09:00).
async function dueAtOne(s: Session) {
  await s.command("save_reminder", {
    input: { title: "Breathe", recurrenceType: "once", scheduledDate: "2026-12-17", scheduledTimes: ["09:01"] },
  });
}

describe("pop-up height when the last card goes", () => {
  it.each([true, false])("reports 0 and nothing after it, reduced motion %s", async (reducedMotion) => {
    const s = await e2e.open("notify", { reducedMotion, before: dueAtOne });
    await expect.poll(() => s.calls("notify_mounted").length).toBe(1);
    await s.clock(startTime + 90);
    await s.pass();
    const card = s.page.getByRole("article", { name: "Reminder: Breathe" });
    await card.waitFor();
    await card.getByRole("button", { name: "Done" }).click();
    await card.waitFor({ state: "detached" });
    const heights = () => s.calls("notify_layout").map((c) => c.args.height as number);
    await expect.poll(() => heights().at(-1)).toBe(0);
    const zero = heights().lastIndexOf(0);
    // Past the frame in which the stack went empty and the one after, where the size
    // observer of the last card would still report.
    await s.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(done, 0)))));
    expect(heights().slice(zero)).toEqual([0]);
  });
});
