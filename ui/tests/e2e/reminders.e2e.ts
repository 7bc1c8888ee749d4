import { describe, expect, it } from "vitest";
import { type Session, useBrowser } from "./support/harness";
import { at, busyDay, daily, dec, every, once, save, shots } from "./today-fixtures";

const e2e = useBrowser();

async function openReminders(s: Session, view: "calendar" | "list" = "calendar") {
  await s.page.getByRole("button", { name: "Reminders", exact: true }).click();
  await s.page.getByRole("heading", { name: "Reminders", level: 1 }).waitFor();
  if (view === "list") await s.page.getByRole("group", { name: "View" }).getByRole("button", { name: "List" }).click();
}

describe("Reminders", () => {
  const withResting = {
    now: busyDay.now,
    before: async (s: Session) => {
      await busyDay(s);
      await save(s, daily("Water the plants", ["18:00"], { enabled: false, icon: "leaf", gradientId: "lime" }));
    },
  };

  it("shows the month with today's panel", async () => {
    const s = await e2e.open("main", withResting);
    await openReminders(s);
    const panel = s.page.getByRole("region", { name: /^Reminders on Thursday, December 17$/ });
    await panel.getByRole("heading", { name: "Today" }).waitFor();
    await panel.getByText(/· 7 reminders · 3 done$/).waitFor();
    await panel.locator(".pill.next").waitFor();
    await s.page.getByText(/^6 on, \d+ resting$/).waitFor();
    await shots(s, "reminders-calendar");
  });

  it("shows the list by day and remembers the view", async () => {
    const s = await e2e.open("main", withResting);
    await openReminders(s, "list");
    await s.page.getByRole("heading", { name: "Today", level: 2 }).waitFor();
    await s.page.getByRole("heading", { name: "Tomorrow", level: 2 }).waitFor();
    await shots(s, "reminders-list");
    await s.page.reload();
    await openReminders(s);
    expect(await s.page.getByRole("group", { name: "View" }).getByRole("button", { name: "List" }).getAttribute("aria-pressed")).toBe("true");
  });

  it("shows the types manager", async () => {
    const s = await e2e.open("main", withResting);
    await openReminders(s);
    await s.page.getByRole("button", { name: "Types" }).click();
    await s.page.getByRole("dialog", { name: "Reminder types" }).waitFor();
    await shots(s, "reminders-types");
  });

  it("finds a title in any case and a match in the description", async () => {
    const s = await e2e.open("main", {
      before: async (s) => {
        await save(s, every("Drink water", 60));
        await save(s, daily("Garden", ["18:00"], { description: "Water the tomatoes" }));
        await save(s, daily("Stretch", ["11:00"]));
      },
    });
    await openReminders(s, "list");
    await s.page.getByRole("searchbox", { name: "Search reminders" }).fill("WATER");
    const titles = s.page.locator(".tile-title");
    await expect.poll(() => titles.allTextContents()).toEqual(["Drink water", "Garden"]);
    await s.page.getByRole("searchbox", { name: "Search reminders" }).fill("zebra");
    await s.page.getByText("Nothing matches “zebra”.").waitFor();
    await s.page.getByRole("searchbox", { name: "Search reminders" }).press("Escape");
    await expect.poll(() => titles.count()).toBe(3);
  });

  it("lists five past one-time reminders until Show all", async () => {
    const s = await e2e.open("main", {
      now: dec(16, 8),
      before: async (s) => {
        for (let i = 0; i < 6; i++) await save(s, once(`Parcel ${i + 1}`, "2026-12-16", `09:0${i}`));
        await at(s, dec(16, 9, 10));
        await s.pass();
        await at(s, dec(17, 9));
      },
    });
    await openReminders(s);
    const rows = s.page.getByRole("region", { name: "Past one-time reminders" }).locator(".row");
    await expect.poll(() => rows.count()).toBe(5);
    // Newest first.
    expect(await rows.first().locator("strong").textContent()).toBe("Parcel 6");
    await s.page.getByRole("button", { name: "Show all 6" }).click();
    await expect.poll(() => rows.count()).toBe(6);
    await s.page.getByRole("button", { name: "Show fewer" }).waitFor();
  });

  it("follows ArrowDown from the month's last week into the next month", async () => {
    const s = await e2e.open("main", { before: async (s) => void (await save(s, daily("Stretch", ["11:00"]))) });
    await openReminders(s);
    await s.page.getByRole("button", { name: /^Thursday, December 31 2026/ }).click();
    await s.page.keyboard.press("ArrowDown");
    await s.page.getByRole("heading", { name: "January 2027" }).waitFor();
    await expect.poll(() => s.page.evaluate(() => document.activeElement?.getAttribute("data-day"))).toBe("2027-01-07");
    await s.page.getByRole("region", { name: "Calendar" }).getByRole("button", { name: "Today" }).click();
    await s.page.getByRole("heading", { name: "December 2026" }).waitFor();
  });

  it("turns a reminder off and back on with Undo", async () => {
    const s = await e2e.open("main", { before: async (s) => void (await save(s, daily("Neck rolls", ["11:00"]))) });
    await openReminders(s, "list");
    // A right-click asks the program for its own menu; the browser's stays away.
    const tile = s.page.locator(".tile", { hasText: "Neck rolls" });
    const prevented = tile.evaluate(
      (el) => new Promise<boolean>((done) => el.addEventListener("contextmenu", (e) => setTimeout(() => done(e.defaultPrevented)), { once: true })),
    );
    await tile.click({ button: "right" });
    expect(await prevented).toBe(true);
    expect(s.shellCalls).toContain("popup-menu");

    await s.page.getByRole("switch", { name: "Turn off Neck rolls" }).click();
    await s.page.getByText("“Neck rolls” is resting").waitFor();
    await s.page.getByRole("switch", { name: "Turn on Neck rolls" }).waitFor();
    await s.page.clock.runFor(5_000);
    await s.page.getByRole("button", { name: "Undo" }).click();
    await s.page.getByRole("switch", { name: "Turn off Neck rolls" }).waitFor();
    const [r] = await s.command("list_reminders").then((l) => l.filter((x) => x.title === "Neck rolls"));
    expect(r.enabled).toBe(true);
  });

  it("adds, edits and deletes a type, keeping its reminders without one", async () => {
    const s = await e2e.open("main");
    await openReminders(s);
    await s.page.getByRole("button", { name: "Types" }).click();
    const dialog = s.page.getByRole("dialog");
    // Built-in types cannot be deleted.
    const builtin = (await s.command("list_categories")).find((c) => c.builtin)!;
    await dialog.getByRole("button", { name: `Edit ${builtin.name}` }).waitFor();
    expect(await dialog.getByRole("button", { name: `Delete ${builtin.name}` }).count()).toBe(0);

    await dialog.getByRole("button", { name: "New Type" }).click();
    await s.page.getByRole("dialog", { name: "New type" }).waitFor();
    expect(await dialog.getByRole("button", { name: "Save" }).isDisabled()).toBe(true);
    await dialog.getByLabel("Name").fill("Garden");
    await dialog.getByRole("radio", { name: "sprout" }).click();
    await dialog.getByRole("button", { name: "Save" }).click();
    await s.page.getByText("Type added").waitFor();
    await dialog.getByRole("button", { name: "Edit Garden" }).click();
    await dialog.getByLabel("Name").fill("Garden care");
    await dialog.getByRole("button", { name: "Save" }).click();
    await s.page.getByText("Type updated").waitFor();

    const garden = (await s.command("list_categories")).find((c) => c.name === "Garden care")!;
    expect(garden.icon).toBe("sprout");
    await save(s, daily("Water the tomatoes", ["18:00"], { categoryId: garden.id }));
    await dialog.getByText("1 reminder · starts aqua").waitFor();
    await dialog.getByRole("button", { name: "Delete Garden care" }).click();
    await s.page.getByRole("dialog", { name: "Delete “Garden care”?" }).waitFor();
    await s.page.getByText("Its 1 reminder stay, without a category.").waitFor();
    await s.page.getByRole("button", { name: "Delete Type" }).click();
    await s.page.getByText("Type deleted").waitFor();
    await dialog.getByRole("button", { name: "Edit Garden care" }).waitFor({ state: "detached" });
    const kept = (await s.command("list_reminders")).find((r) => r.title === "Water the tomatoes");
    expect(kept?.categoryId).toBeNull();
  });
});
