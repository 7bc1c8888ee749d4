import { describe, expect, it } from "vitest";
import { type Session, useBrowser } from "./support/harness";
import { seedWeek, weekStart } from "./progress-seed";

const e2e = useBrowser();

async function openProgress(s: Session) {
  await s.page.locator("header.top-bar").waitFor();
  await s.page.getByRole("navigation", { name: "Screens" }).getByRole("button", { name: "Progress" }).click();
  await s.page.getByRole("heading", { level: 1, name: /^This week,/ }).waitFor();
}


describe("progress screen", () => {
  it("shows a lived-in week: stat cards, heat map, favourites of existing reminders and the latest entries", async () => {
    const s = await e2e.open("main", { now: weekStart, colorScheme: "light", viewport: { width: 1120, height: 1180 }, before: seedWeek });
    await s.clock(s.now);
    await openProgress(s);
    await expect.poll(() => s.calls("recent_history").length).toBeGreaterThan(0);
    expect(s.calls("recent_history")[0].args).toEqual({ limit: 200 });

    const history = await s.command("recent_history", { limit: 200 });
    const done = history.filter((h) => h.status === "done");
    const stats = await s.command("get_stats", { days: 7 });
    const total = stats.days.reduce((sum, d) => sum + d.done, 0);
    expect(total).toBeGreaterThan(20);
    expect(await s.page.getByText(`You looked after yourself ${total} times`).count()).toBe(1);
    expect(await s.page.getByText("50 min · 2 sessions").count()).toBe(1);
    expect(await s.page.getByText("7 of 7").count()).toBe(1);

    const map = s.page.getByRole("img", { name: /^Done reminders this week by day and time\./ });
    expect(await map.getAttribute("aria-label")).toBe(`Done reminders this week by day and time. ${done.length} in total.`);
    // The vitamins at 07:30 and the water at 08:10 fill the early row every day.
    expect(await map.locator(".heat-cell[title]").count()).toBeGreaterThan(20);

    const favourites = s.page.getByRole("region", { name: "Your favourites" });
    const names = await favourites.locator(".fav-title").allTextContents();
    expect(names[0]).toBe("Drink a glass of water");
    expect(names).not.toContain("Take your vitamins");
    expect(await favourites.getByText(`This week, out of ${total} done in total`).count()).toBe(1);

    const lately = s.page.getByRole("region", { name: "Lately" }).locator(".lately");
    expect(await lately.count()).toBe(8);
    expect(await lately.first().locator(".lately-title").textContent()).toBe(history[0].title);

    await s.shot("progress-week");
    await s.theme("dark");
    await s.shot("progress-week");
  });

  it("shows the empty states on a fresh install", async () => {
    const s = await e2e.open("main");
    await openProgress(s);
    await s.page.getByText("Your first tick is waiting").waitFor();
    await s.page.getByRole("heading", { name: "No favourites yet" }).waitFor();
    await s.page.getByRole("heading", { name: "Nothing yet" }).waitFor();
    expect(await s.page.getByText("0 of 7").count()).toBe(1);
    await s.shot("progress-empty");
  });
});
