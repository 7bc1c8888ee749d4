import { describe, expect, it } from "vitest";
import { type Session, useBrowser } from "./support/harness";
import { at, busyDay, daily, dec, once, save, settings, shots, tick } from "./today-fixtures";

const e2e = useBrowser();

const nextCard = (s: Session) => s.page.getByRole("region", { name: /Up next|On your screen now/ });

describe("Today", () => {
  it("lays out a busy day and answers the card on screen", async () => {
    const s = await e2e.open("main", { now: busyDay.now, before: busyDay });
    await s.page.getByText("Your day").waitFor();
    const strip = s.page.locator(".strip");
    await expect.poll(() => strip.locator(".col").count()).toBe(8);
    // 11:30 Stretch is the next reminder and the first unfinished item.
    await expect.poll(() => s.page.locator(".col.next .col-title").textContent()).toBe("Stretch your body");
    await expect.poll(() => s.page.locator("h1 .today-line").textContent()).toBe("5 reminders to go");
    await shots(s, "today-busy");

    // A card comes on screen at 11:30 and is answered from Today.
    await at(s, dec(17, 11, 30));
    await s.pass();
    await tick(s, 5_000);
    const card = nextCard(s);
    await expect.poll(() => card.getAttribute("aria-label")).toBe("On your screen now");
    await card.getByRole("heading", { name: "Stretch your body" }).waitFor();
    await card.getByRole("button", { name: "Done" }).click();
    await s.page.getByText("Nicely done.").waitFor();
    const history = await s.command("recent_history");
    expect(history[0]).toMatchObject({ title: "Stretch your body", status: "done" });
    await expect.poll(() => card.getAttribute("aria-label")).toBe("Up next");
  });

  it("shows an empty day", async () => {
    const s = await e2e.open("main");
    await s.page.getByText("Nothing planned yet").waitFor();
    await s.page.getByText("A clear day. Add a water break or a stretch to keep your energy up.").waitFor();
    await nextCard(s).getByText("Nothing scheduled").waitFor();
    await shots(s, "today-empty");
  });

  it("tells what a pause does to the next reminder", async () => {
    const s = await e2e.open("main", {
      now: dec(17, 12, 0),
      before: async (s) => {
        await save(s, daily("Lunch", ["13:00"], { icon: "utensils", gradientId: "peach" }));
        await settings(s, { pausedUntil: dec(17, 14, 0) });
        await at(s, dec(17, 12, 30));
      },
    });
    const card = nextCard(s);
    await card.getByText("Skipped while paused").waitFor();
    await s.page.getByText(/Taking a breather until 2:00\sPM\. Reminders will wait\./).waitFor();
    await shots(s, "today-paused");

    await s.command("delete_reminder", { id: (await s.command("list_reminders"))[0].id });
    await save(s, once("Call the bank", "2026-12-17", "13:00"));
    await tick(s, 1_000);
    await card.getByText("Waits until you resume").waitFor();

    // The page's clock has run in real time since it loaded, the driver's has stood at
    // 12:30: on a slow run they are minutes apart. "In 30 min" is counted from the
    // driver's instant, so the page's wall clock stands there from now on, and its
    // once-a-half-minute clock reads it again.
    await s.page.clock.setFixedTime(s.now * 1000);
    await tick(s);
    await s.page.getByRole("button", { name: "Resume" }).click();
    await s.page.getByText("Reminders are back on.").waitFor();
    await card.getByText(/^Up next · in 30 min$/).waitFor();
  });

  it("shows quiet hours at 23:30 and not at 07:00", async () => {
    const s = await e2e.open("main", {
      before: async (s) => {
        await settings(s, { quietEnabled: true, quietStart: "22:00", quietEnd: "07:00" });
        await at(s, dec(17, 23, 30));
      },
    });
    const notice = s.page.getByText("Quiet hours until 7:00 AM. Repeating reminders rest; one-time ones wait.");
    await notice.waitFor();
    await at(s, dec(18, 6, 59));
    await tick(s);
    expect(await notice.isVisible()).toBe(true);
    await at(s, dec(18, 7, 0));
    await tick(s);
    await notice.waitFor({ state: "detached" });
  });

  it("keeps the missed notice away for the day after Got It, and brings it back the next day", async () => {
    const text = "1 reminder slipped by while Ilvane was closed or your computer was asleep.";
    const s = await e2e.open("main", {
      now: dec(16, 20),
      before: async (s) => {
        await save(s, daily("Vitamins", ["08:00"]));
        await at(s, dec(17, 10));
        await s.pass();
      },
    });
    await s.page.getByText(text).waitFor();
    await s.page.getByRole("button", { name: "Got It" }).click();
    await s.page.getByText(text).waitFor({ state: "detached" });
    await s.page.reload();
    await s.page.getByText("Your day").waitFor();
    await tick(s, 1_000);
    expect(await s.page.getByText(text).count()).toBe(0);

    await at(s, dec(18, 10));
    await s.pass();
    await tick(s);
    await s.page.getByText(text).waitFor();
  });

  it("starts the strip at the column before the current one, with arrows where more lie", async () => {
    const s = await e2e.open("main", { now: busyDay.now, before: busyDay, viewport: { width: 640, height: 740 } });
    const strip = s.page.locator(".strip");
    await strip.locator(".col.next").waitFor();
    // Stretch at 11:30 is the current position; Stand-up notes, before it, is at the left edge.
    await expect.poll(() => strip.evaluate((el) => el.scrollLeft)).toBe(108);
    await s.page.getByRole("button", { name: "Show earlier reminders" }).waitFor();
    await s.page.getByRole("button", { name: "Show later reminders" }).waitFor();
    await strip.evaluate((el) => (el.scrollLeft = 0));
    await s.page.getByRole("button", { name: "Show earlier reminders" }).waitFor({ state: "detached" });
  });

  it("opens a column after a 4 px drag and not after a 20 px one", async () => {
    const s = await e2e.open("main", { now: busyDay.now, before: busyDay });
    const column = s.page.locator(".col", { hasText: "Take a lunch break" });
    await column.waitFor();
    const drag = async (dx: number) => {
      const box = (await column.boundingBox())!;
      await s.page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await s.page.mouse.down();
      await s.page.mouse.move(box.x + box.width / 2 + dx, box.y + box.height / 2, { steps: 4 });
      await s.page.mouse.up();
    };
    const editor = s.page.getByRole("dialog", { name: "Edit reminder" });
    await drag(4);
    await editor.waitFor();
    await s.page.keyboard.press("Escape");
    await editor.waitFor({ state: "detached" });
    await drag(-20);
    await tick(s, 500);
    expect(await editor.count()).toBe(0);
  });
});

