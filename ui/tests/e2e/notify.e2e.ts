import { describe, expect, it } from "vitest";
import { type Session, startTime, useBrowser } from "./support/harness";

const e2e = useBrowser();


// Saves a one-time reminder for today at 09:MM (the tests start at 09:00).
async function reminder(s: Session, title: string, minute: number, extra: Record<string, unknown> = {}) {
  await s.command("save_reminder", {
    input: {
      title,
      recurrenceType: "once",
      scheduledDate: "2026-12-17",
      scheduledTimes: [`09:${String(minute).padStart(2, "0")}`],
      ...extra,
    },
  });
}

// Moves both clocks to 09:MM:30 and runs a scheduler pass there.
async function passAt(s: Session, minute: number, second = 30) {
  await s.clock(startTime + minute * 60 + second);
  await s.pass();
}

async function settings(s: Session, change: Record<string, unknown>) {
  const current = await s.command("get_settings");
  await s.command("update_settings", { settings: { ...current, ...change } });
}

const cards = (s: Session) => s.page.getByRole("article");
const history = (s: Session) => s.command("recent_history", { limit: 20 });
const heights = (s: Session) => s.calls("notify_layout").map((c) => c.args.height as number);

// Counts chimes: each one starts two tones.
const countChimes = (s: Session) =>
  s.context.addInitScript(() => {
    const w = window as unknown as { tones: number };
    w.tones = 0;
    const make = AudioContext.prototype.createOscillator;
    AudioContext.prototype.createOscillator = function () {
      w.tones++;
      return make.call(this);
    };
  });
const chimes = async (s: Session) => (await s.page.evaluate(() => (window as unknown as { tones: number }).tones)) / 2;

describe("pop-up page", () => {
  it("draws a due reminder, reports its height, and records Done", async () => {
    const s = await e2e.open("notify", {
      before: (s) => reminder(s, "Drink a glass of water", 1, { description: "Small sips count too.", icon: "droplet", categoryId: 2 }),
    });
    await expect.poll(() => s.calls("notify_mounted").length).toBe(1);
    await passAt(s, 1);
    const card = s.page.getByRole("article", { name: "Reminder: Drink a glass of water" });
    await card.waitFor();
    await expect.poll(() => heights(s).at(-1)).toBeGreaterThan(100);
    const stack = await s.page.locator(".notify-stack").boundingBox();
    expect([stack?.width, Math.ceil(stack?.height ?? 0)]).toEqual([356, heights(s).at(-1)]);
    expect(await card.getByRole("heading").textContent()).toBe("Drink a glass of water");
    // Its 3D icon is decorative and cannot be dragged out of the card.
    expect(await card.locator("img").evaluate((i: HTMLImageElement) => [i.alt, i.draggable, i.naturalWidth > 0])).toEqual([
      "",
      false,
      true,
    ]);
    for (const theme of ["light", "dark"] as const) {
      await s.theme(theme);
      await s.shot("one-card", { clip: ".notify-stack" });
    }

    await card.getByRole("button", { name: "Done" }).click();
    await card.waitFor({ state: "detached" });
    expect((await history(s))[0]).toMatchObject({ title: "Drink a glass of water", status: "done" });
    await expect.poll(() => heights(s).at(-1)).toBe(0);
  });

  it("snoozes for the chip's minutes, and sends one answer for two quick presses", async () => {
    const s = await e2e.open("notify", {
      before: async (s) => {
        await reminder(s, "Stretch", 1);
        await reminder(s, "Call the pharmacy", 1);
      },
    });
    await expect.poll(() => s.calls("notify_mounted").length).toBe(1);
    await passAt(s, 1);
    await expect.poll(() => cards(s).count()).toBe(2);

    const stretch = s.page.getByRole("article", { name: "Reminder: Stretch" });
    await stretch.getByRole("button", { name: "Choose how long to snooze" }).click();
    await stretch.getByRole("button", { name: "15 min" }).click();
    await stretch.waitFor({ state: "detached" });

    const call = s.page.getByRole("article", { name: "Reminder: Call the pharmacy" });
    await call.getByRole("button", { name: "Done" }).dblclick();
    await call.waitFor({ state: "detached" });
    expect(s.calls("notify_action").map((c) => c.args)).toEqual([
      { key: expect.any(String), action: "snooze", minutes: 15 },
      { key: expect.any(String), action: "done" },
    ]);
    const rows = await history(s);
    const snoozed = rows.find((r) => r.title === "Stretch")!;
    expect(snoozed.status).toBe("snoozed");
    expect(snoozed.snoozedUntil! - snoozed.actedAt!).toBe(15 * 60);
    expect(rows.find((r) => r.title === "Call the pharmacy")!.status).toBe("done");
  });

  it("answers every card with Snooze all, and reports height 0 when the last card goes", async () => {
    const titles = ["Drink water", "Rest your eyes", "Stand up", "Take your vitamins"];
    const s = await e2e.open("notify", {
      before: async (s) => {
        await settings(s, { notificationPosition: "bottom-right" });
        for (const [i, t] of titles.entries()) await reminder(s, t, i + 1, { icon: ["droplet", "eye", "person-standing", "pill"][i] });
      },
    });
    await expect.poll(() => s.calls("notify_mounted").length).toBe(1);
    for (let m = 1; m <= titles.length; m++) await passAt(s, m);
    await expect.poll(() => cards(s).count()).toBe(4);

    // Bottom corner: the oldest card on top, the newest nearest the corner, the bar under them.
    const order = await cards(s).evaluateAll((els) => els.map((e) => e.getAttribute("aria-label")));
    expect(order).toEqual(titles.map((t) => `Reminder: ${t}`));
    const bar = s.page.getByRole("toolbar", { name: "4 reminders" });
    expect(await bar.evaluate((b) => b.previousElementSibling?.firstElementChild?.getAttribute("role"))).toBe("article");
    for (const theme of ["light", "dark"] as const) {
      await s.theme(theme);
      await s.shot("four-cards", { clip: ".notify-stack" });
    }

    await bar.getByRole("button", { name: "Snooze all" }).click();
    await expect.poll(() => cards(s).count()).toBe(0);
    expect(s.calls("notify_all").map((c) => c.args)).toEqual([{ action: "snooze" }]);
    expect((await history(s)).filter((r) => titles.includes(r.title)).map((r) => r.status)).toEqual(Array(4).fill("snoozed"));
    await expect.poll(() => heights(s).at(-1)).toBe(0);
  });

  it("draws the newest card first at a top-left corner, with the bar above, sliding in from the left", async () => {
    const s = await e2e.open("notify", {
      before: async (s) => {
        await settings(s, { notificationPosition: "top-left" });
        await reminder(s, "First", 1);
        await reminder(s, "Second", 2);
      },
    });
    await expect.poll(() => s.calls("notify_mounted").length).toBe(1);
    await passAt(s, 1);
    await passAt(s, 2);
    await expect.poll(() => cards(s).count()).toBe(2);
    expect(await cards(s).evaluateAll((els) => els.map((e) => e.getAttribute("aria-label")))).toEqual([
      "Reminder: Second",
      "Reminder: First",
    ]);
    const bar = s.page.getByRole("toolbar", { name: "2 reminders" });
    expect(await bar.evaluate((b) => b.nextElementSibling?.firstElementChild?.getAttribute("role"))).toBe("article");
    expect(await s.page.locator("main.from-left .notify-slot.entering").count()).toBeGreaterThan(0);
    // The card slides inside a slot that holds still; the slot puts on the shadow at the end.
    const slot = s.page.locator(".notify-slot").first();
    expect(await slot.evaluate((e) => getComputedStyle(e).animationName)).toBe("card-shadow");
    expect(await slot.locator(".notify-card").evaluate((e) => getComputedStyle(e).animationName)).toBe("card-in-left");
  });

  it("cuts the entry animation to 1 ms for people who ask for reduced motion", async () => {
    const s = await e2e.open("notify", { reducedMotion: true, before: (s) => reminder(s, "Breathe", 1) });
    await expect.poll(() => s.calls("notify_mounted").length).toBe(1);
    await passAt(s, 1);
    const card = s.page.locator(".notify-slot.entering > .notify-card");
    await card.waitFor();
    expect(await card.evaluate((e) => getComputedStyle(e).animationDuration)).toBe("0.001s");
  });

  it("offers gentle snoozes of 2 and 5 minutes to a reminder snoozed twice", async () => {
    const s = await e2e.open("notify", {
      before: (s) => reminder(s, "Take a short walk", 1, { icon: "footprints", categoryId: 1, description: "Just around the block." }),
    });
    await expect.poll(() => s.calls("notify_mounted").length).toBe(1);
    const card = s.page.getByRole("article", { name: "Reminder: Take a short walk" });
    await passAt(s, 1);
    for (const minute of [12, 23]) {
      await card.getByRole("button", { name: "Snooze 10 min" }).click();
      await card.waitFor({ state: "detached" });
      await passAt(s, minute);
      await card.waitFor();
    }
    expect(await card.getByText("back again (2×)").count()).toBe(1);
    const before = heights(s).length;
    await card.getByRole("button", { name: "Choose how long to snooze" }).click();
    // The taller card is reported again, at its new height.
    const stack = await s.page.locator(".notify-stack").evaluate((e) => Math.ceil(e.getBoundingClientRect().height));
    await expect.poll(() => heights(s).slice(before)).toEqual([stack]);
    const chips = card.getByRole("group", { name: "Snooze for" }).getByRole("button");
    expect(await chips.allTextContents()).toEqual(["2 min", "5 min"]);
    expect(await chips.first().getAttribute("aria-pressed")).toBe("true");
    for (const theme of ["light", "dark"] as const) {
      await s.theme(theme);
      await s.shot("gentle-menu", { clip: ".notify-stack" });
    }
    await chips.first().click();
    await card.waitFor({ state: "detached" });
    const row = (await history(s))[0];
    expect(row.snoozedUntil! - row.actedAt!).toBe(120);
  });

  it("chimes once for each change that brings a new card, never for a re-drawn one", async () => {
    const s = await e2e.open("notify", {
      before: async (s) => {
        await countChimes(s);
        await reminder(s, "One", 1);
        await reminder(s, "Two", 2);
        await reminder(s, "Three", 2);
      },
    });
    await expect.poll(() => s.calls("notify_mounted").length).toBe(1);
    await passAt(s, 1);
    await expect.poll(() => cards(s).count()).toBe(1);
    expect(await chimes(s)).toBe(1);

    // A settings change re-reads the same cards: no new key, no chime.
    await settings(s, { theme: "light" });
    await s.page.locator('html[data-theme="light"]').waitFor({ state: "attached" });
    await s.idle(200);
    expect(await chimes(s)).toBe(1);

    await passAt(s, 2);
    await expect.poll(() => cards(s).count()).toBe(3);
    expect(await chimes(s)).toBe(2);

    await settings(s, { soundEnabled: false });
    await s.command("preview_notification", { gradientId: "rose", title: "Quiet one" });
    await expect.poll(() => cards(s).count()).toBe(4);
    expect(await chimes(s)).toBe(2);
  });
});
