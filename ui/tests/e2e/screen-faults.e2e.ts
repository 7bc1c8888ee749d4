import { describe, expect, it } from "vitest";
import type { Reminder } from "../../src/shared/records";
import { exposeStore } from "./support/main-store";
import { type Session, useBrowser } from "./support/harness";
import { busyDay } from "./today-fixtures";

const e2e = useBrowser();

async function ready(s: Session) {
  s.page.setDefaultTimeout(8_000);
  await s.page.locator("header.top-bar").waitFor();
  await expect.poll(() => s.calls("list_reminders").length).toBeGreaterThan(0);
}

const nav = (s: Session, name: string) => s.page.getByRole("navigation", { name: "Screens" }).getByRole("button", { name, exact: true });
const settled = (s: Session) => s.page.evaluate(() => Promise.allSettled(document.getAnimations().map((a) => a.finished)));

async function changeSettings(s: Session, patch: Record<string, unknown>) {
  const current = await s.command("get_settings");
  await s.command("update_settings", { settings: { ...current, ...patch } });
}

async function newReminder(s: Session) {
  await s.page.keyboard.press("Control+n");
  const d = s.page.getByRole("dialog", { name: "New reminder" });
  await d.waitFor();
  return d;
}

describe("the screens' frame", () => {
  it("draws every screen at one inset, and the heat map's Today column in line with its cells", async () => {
    const s = await e2e.open("main");
    await ready(s);
    const lefts: Record<string, number> = {};
    for (const screen of ["Today", "Reminders", "Focus", "Progress", "Settings"]) {
      await nav(s, screen).click();
      const heading = s.page.locator(".screen h1").first();
      await heading.waitFor();
      await settled(s);
      lefts[screen] = Math.round((await heading.boundingBox())!.x);
      if (screen === "Progress") {
        const today = (await s.page.locator(".heat-col.today").boundingBox())!;
        const first = (await s.page.locator(".heat-col").first().boundingBox())!;
        const lastCell = (await s.page.locator(".heat > .heat-cell").nth(6).boundingBox())!;
        expect([Math.round(today.y), Math.round(today.x + today.width / 2)]).toEqual([Math.round(first.y), Math.round(lastCell.x + lastCell.width / 2)]);
      }
    }
    expect(new Set(Object.values(lefts)).size, JSON.stringify(lefts)).toBe(1);
  });

  it("draws older toasts solid, so no page text shows through them", async () => {
    const s = await e2e.open("main");
    await ready(s);
    await exposeStore(s.page);
    await s.page.evaluate(() => {
      const store = (window as unknown as { __store: { toast(t: string): void } }).__store;
      for (const text of ["First", "Second", "Third"]) store.toast(text);
    });
    await expect.poll(() => s.page.locator(".toast").count()).toBe(3);
    await settled(s);
    expect(await s.page.locator(".toast").evaluateAll((els) => els.map((e) => getComputedStyle(e).opacity))).toEqual(["1", "1", "1"]);
  });

  it("writes a disabled Add Reminder readably, light and dark", async () => {
    const s = await e2e.open("main", { colorScheme: "light" });
    await ready(s);
    const d = await newReminder(s);
    const add = d.getByRole("button", { name: "Add Reminder" });
    expect(await add.isDisabled()).toBe(true);
    for (const theme of ["light", "dark"] as const) {
      await s.theme(theme);
      await settled(s);
      const look = await add.evaluate((e) => {
        const style = getComputedStyle(e);
        const rgb = (c: string) => (c.match(/[\d.]+/g) ?? []).slice(0, 3).map(Number);
        const lum = (c: string) => {
          const [r, g, b] = rgb(c).map((v) => {
            const x = v / 255;
            return x <= 0.03928 ? x / 12.92 : ((x + 0.055) / 1.055) ** 2.4;
          });
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const [a, b] = [lum(style.color), lum(style.backgroundColor)].sort((x, y) => y - x);
        return { opacity: style.opacity, contrast: (a + 0.05) / (b + 0.05) };
      });
      expect(look.opacity).toBe("1");
      expect(look.contrast).toBeGreaterThanOrEqual(4.5);
    }
  });
});

describe("the editor", () => {
  it("brings the quiet-hours note and its buttons into view when a typed time falls in quiet hours", async () => {
    const s = await e2e.open("main", { before: (s) => changeSettings(s, { quietEnabled: true, quietStart: "22:00", quietEnd: "07:00" }) });
    await ready(s);
    const d = await newReminder(s);
    const time = d.getByLabel("Time 1");
    await time.focus();
    await s.page.keyboard.type("2300");
    const move = d.getByRole("button", { name: "Move to 7:00 AM" });
    await move.waitFor();
    await expect
      .poll(async () => {
        const form = (await d.locator(".ed-form").boundingBox())!;
        const button = (await move.boundingBox())!;
        return button.y + button.height <= form.y + form.height;
      })
      .toBe(true);
  });

  it("empties the custom minutes when an idea sets its own gap", async () => {
    const s = await e2e.open("main");
    await ready(s);
    const d = await newReminder(s);
    await d.getByRole("button", { name: "Every few minutes" }).click();
    await d.getByLabel("Custom minutes").fill("50");
    await d.locator(".ed-ideas").getByRole("button", { name: "Eye break" }).click();
    await expect.poll(() => d.getByRole("group", { name: "Every" }).getByRole("button", { name: "20 min" }).getAttribute("aria-pressed")).toBe("true");
    expect(await d.getByLabel("Custom minutes").inputValue()).toBe("");
  });

  it("deletes once when Delete is pressed twice quickly", async () => {
    let saved!: Reminder;
    const s = await e2e.open("main", {
      before: async (s) => {
        saved = await s.command("save_reminder", { input: { title: "Water the plants", recurrenceType: "daily", scheduledTimes: ["10:00"] } });
      },
    });
    await ready(s);
    await exposeStore(s.page);
    await s.page.evaluate((reminder) => (window as unknown as { __store: { openEditor(r: object): void } }).__store.openEditor({ reminder }), saved);
    await s.page.getByRole("dialog", { name: "Edit reminder" }).getByRole("button", { name: "Delete" }).dblclick();
    await s.page.getByRole("status").filter({ hasText: "Deleted “Water the plants”" }).first().waitFor();
    await settled(s);
    expect(s.calls("delete_reminder")).toHaveLength(1);
    expect(await s.page.getByRole("button", { name: "Undo" }).count()).toBe(1);
  });
});

describe("the screens", () => {
  it("says Loading… for the selected day of a new month until its days come", async () => {
    const s = await e2e.open("main", {
      before: async (s) => {
        // On only on Mondays: nothing on today, Thursday, nor on the next month's first day, a Friday.
        await s.command("save_reminder", { input: { title: "Plan the week", recurrenceType: "weekly", recurrenceDays: [0], scheduledTimes: ["09:15"] } });
        await s.context.addInitScript(() => {
          // Holds the calendar's month reads while a test asks it to.
          const w = window as unknown as { __ilvaneRelay(t: string): Promise<string>; hold: boolean; release: () => void };
          const relay = w.__ilvaneRelay;
          let waiting: (() => void)[] = [];
          w.hold = false;
          w.release = () => {
            w.hold = false;
            waiting.forEach((go) => go());
            waiting = [];
          };
          w.__ilvaneRelay = async (text: string) => {
            if (JSON.parse(text).cmd === "agenda_range" && w.hold) await new Promise<void>((go) => waiting.push(go));
            return relay(text);
          };
        });
      },
    });
    await ready(s);
    await nav(s, "Reminders").click();
    const panel = s.page.getByRole("region", { name: /^Reminders on / });
    await panel.getByText("Nothing planned").waitFor();
    await s.page.evaluate(() => ((window as unknown as { hold: boolean }).hold = true));
    await s.page.getByRole("button", { name: "Next month" }).click();
    await panel.getByText("Loading…").waitFor();
    expect(await panel.getByText("Nothing planned").count()).toBe(0);
    await s.page.evaluate(() => (window as unknown as { release(): void }).release());
    await panel.getByText("Nothing planned").waitFor();
  });

  it("brings back the floating timer's last display after the Focus screen was left", async () => {
    const s = await e2e.open("main", { before: (s) => changeSettings(s, { timerDisplay: "both" }) });
    await ready(s);
    const display = async () => (await s.command("get_settings")).timerDisplay;
    const toggle = s.page.getByRole("switch", { name: "While a session runs, show the timer" });
    await nav(s, "Focus").click();
    await toggle.click();
    await expect.poll(display).toBe("off");
    await nav(s, "Today").click();
    await nav(s, "Focus").click();
    await toggle.click();
    await expect.poll(display).toBe("both");
  });

  it("keeps dragging the day strip when the pointer leaves it", async () => {
    // Narrow enough that the day's columns overflow the strip.
    const s = await e2e.open("main", { now: busyDay.now, before: busyDay, viewport: { width: 760, height: 740 } });
    await ready(s);
    const strip = s.page.locator(".strip");
    const column = s.page.locator(".col", { hasText: "Take a lunch break" });
    await column.waitFor();
    await strip.evaluate((el) => (el.scrollLeft = el.scrollWidth));
    const start = await strip.evaluate((el) => el.scrollLeft);
    const box = (await column.boundingBox())!;
    const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
    await s.page.mouse.move(x, y);
    await s.page.mouse.down();
    await s.page.mouse.move(x + 30, y, { steps: 3 });
    // Down and out of the strip, then on to the right.
    await s.page.mouse.move(x + 30, y + 260, { steps: 3 });
    await s.page.mouse.move(x + 130, y + 260, { steps: 5 });
    await s.page.mouse.up();
    expect(start - (await strip.evaluate((el) => el.scrollLeft))).toBe(130);
  });
});
