import type { Locator } from "playwright-core";
import { describe, expect, it } from "vitest";
import type { Reminder, ReminderInput } from "../../src/shared/records";
import { fromReminder } from "../../src/main/editor/form";
import { exposeStore } from "./support/main-store";
import { type Session, useBrowser } from "./support/harness";

const e2e = useBrowser();

async function ready(s: Session) {
  await s.page.locator("header.top-bar").waitFor();
  await expect.poll(() => s.calls("list_reminders").length).toBeGreaterThan(0);
  await exposeStore(s.page);
}

// Opens the editor as a screen does, with a stored reminder and the request's flags.
async function openWith(s: Session, request: { reminderId?: number; reuse?: boolean; categoryId?: number }) {
  const reminders = await s.command("list_reminders");
  const reminder = reminders.find((r) => r.id === request.reminderId);
  await s.page.evaluate(
    ([reminder, reuse, categoryId]) => {
      const store = (window as unknown as { __store: { openEditor(r: object): void } }).__store;
      store.openEditor({ ...(reminder ? { reminder } : {}), ...(reuse ? { reuse } : {}), ...(categoryId ? { categoryId } : {}) });
    },
    [reminder ?? null, request.reuse ?? false, request.categoryId ?? null] as const,
  );
}

const dialog = (s: Session, name: string) => s.page.getByRole("dialog", { name });
const status = (s: Session, text: string) => s.page.getByRole("status").filter({ hasText: text });
const pressed = (l: Locator) => l.getAttribute("aria-pressed");

async function saveDaily(s: Session, input: Partial<ReminderInput>): Promise<Reminder> {
  return s.command("save_reminder", {
    input: { title: "Evening tea", recurrenceType: "daily", scheduledTimes: ["23:00"], ...input },
  });
}

// The fields a person sets, without the id.
const ownFields = (r: Reminder | ReminderInput) => {
  const { id: _, ...fields } = fromReminder(r as Reminder);
  return fields;
};

describe("reminder editor", () => {
  it("creates a reminder with the fields the person chose", async () => {
    const s = await e2e.open("main", { colorScheme: "light" });
    await ready(s);
    await s.page.locator("header.top-bar").getByRole("button", { name: "New reminder" }).click();
    const d = dialog(s, "New reminder");
    await d.waitFor();
    expect(await s.page.evaluate(() => document.activeElement?.id)).toBe("ed-title");
    await s.shot("editor-new");
    await s.theme("dark");
    await s.shot("editor-new");

    await s.page.keyboard.type("Drink tea");
    await d.getByLabel("A friendly note (optional)").fill("Green, please.");
    await d.getByRole("group", { name: "Type" }).getByRole("button", { name: "Hydration" }).click();
    await d.getByRole("button", { name: "Some days" }).click();
    await d.getByRole("button", { name: "Sat", exact: true }).click();
    await d.getByRole("button", { name: "Another Time" }).click();
    await d.getByRole("button", { name: "15 min" }).click();
    expect(await d.locator(".ed-summary-line").innerText()).toBe("Mon, Tue, Wed, Thu, Fri, Sat · 9:30 AM, 12:30 PM");
    expect(await d.locator(".ed-next").innerText()).toBe("First reminder: Today, 9:30 AM");
    await s.page.keyboard.press("Control+Enter");

    await status(s, "“Drink tea” is all set").waitFor();
    await d.waitFor({ state: "detached" });
    const sent = s.calls("save_reminder")[0].args.input as ReminderInput;
    const cats = await s.command("list_categories");
    expect(sent).toMatchObject({
      id: null,
      title: "Drink tea",
      description: "Green, please.",
      categoryId: cats.find((c) => c.name === "Hydration")!.id,
      recurrenceType: "weekly",
      scheduledTimes: ["09:30", "12:30"],
      recurrenceDays: [0, 1, 2, 3, 4, 5],
      gradientId: "sky",
      snoozeDuration: 15,
      enabled: true,
      ringInQuiet: false,
    });
    const stored = (await s.command("list_reminders")).find((r) => r.title === "Drink tea")!;
    expect(ownFields(stored)).toEqual(ownFields(sent));
    // The page read the lists again after saving.
    await expect.poll(() => s.calls("list_reminders").length).toBeGreaterThan(1);
  });

  it("edits a reminder, with the quiet-hours notice and its three answers", async () => {
    let saved!: Reminder;
    const s = await e2e.open("main", {
      colorScheme: "light",
      before: async (s) => {
        const settings = await s.command("get_settings");
        await s.command("update_settings", { settings: { ...settings, quietEnabled: true, quietStart: "22:00", quietEnd: "07:00" } });
        saved = await saveDaily(s, { description: "Chamomile." });
      },
    });
    await ready(s);
    await openWith(s, { reminderId: saved.id });
    const d = dialog(s, "Edit reminder");
    await d.waitFor();
    const note = d.getByRole("note");
    expect(await note.innerText()).toContain("11:00 PM is in your quiet hours (10:00 PM to 7:00 AM). It won't ring then.");
    await s.shot("editor-edit-quiet");
    await s.theme("dark");
    await s.shot("editor-edit-quiet");

    await note.getByRole("button", { name: "Ring Anyway" }).click();
    expect(await note.innerText()).toContain("This one will ring during quiet hours.");
    await note.getByRole("button", { name: "Keep It Quiet" }).click();
    await note.getByRole("button", { name: "Move to 7:00 AM" }).click();
    expect(await d.getByLabel("Time 1").inputValue()).toBe("07:00");
    expect(await note.count()).toBe(0);

    await d.getByLabel("What should Ilvane remind you about?").fill("Morning tea");
    await d.getByRole("button", { name: "Save" }).click();
    await status(s, "Saved").waitFor();
    const stored = (await s.command("list_reminders")).find((r) => r.id === saved.id)!;
    expect(stored).toMatchObject({ title: "Morning tea", scheduledTimes: ["07:00"], ringInQuiet: false, description: "Chamomile." });
  });

  it("keeps a time in quiet hours when asked to ring anyway and says so otherwise", async () => {
    let saved!: Reminder;
    const s = await e2e.open("main", {
      before: async (s) => {
        const settings = await s.command("get_settings");
        await s.command("update_settings", { settings: { ...settings, quietEnabled: true } });
        saved = await saveDaily(s, {});
      },
    });
    await ready(s);
    await openWith(s, { reminderId: saved.id });
    const d = dialog(s, "Edit reminder");
    await d.getByRole("button", { name: "Save" }).click();
    await status(s, "Saved. It won't ring during quiet hours.").waitFor();

    await openWith(s, { reminderId: saved.id });
    await d.getByRole("button", { name: "Ring Anyway" }).click();
    await d.getByRole("button", { name: "Save" }).click();
    await s.page.getByRole("status").filter({ hasText: /^Saved$/ }).waitFor();
    expect((await s.command("list_reminders")).find((r) => r.id === saved.id)!.ringInQuiet).toBe(true);
  });

  it("deletes a reminder and Undo brings it back as a new one", async () => {
    let saved!: Reminder;
    const s = await e2e.open("main", {
      before: async (s) => {
        saved = await saveDaily(s, { title: "Water the plants", recurrenceType: "weekly", recurrenceDays: [5], scheduledTimes: ["10:00"], gradientId: "mint", snoozeDuration: 30 });
      },
    });
    await ready(s);
    await openWith(s, { reminderId: saved.id });
    await dialog(s, "Edit reminder").getByRole("button", { name: "Delete" }).click();
    const toast = status(s, "Deleted “Water the plants”");
    await toast.waitFor();
    expect((await s.command("list_reminders")).some((r) => r.id === saved.id)).toBe(false);
    await toast.getByRole("button", { name: "Undo" }).click();
    await toast.waitFor({ state: "detached" });
    await expect.poll(async () => (await s.command("list_reminders")).filter((r) => r.title === "Water the plants").length).toBe(1);
    const back = (await s.command("list_reminders")).find((r) => r.title === "Water the plants")!;
    expect(s.calls("save_reminder").at(-1)!.args.input).toMatchObject({ id: null, title: "Water the plants" });
    expect(ownFields(back)).toEqual(ownFields(saved));
  });

  it("uses a past one-time reminder again at the next free slot", async () => {
    let saved!: Reminder;
    const s = await e2e.open("main", {
      before: async (s) => {
        saved = await saveDaily(s, { title: "Pay rent", recurrenceType: "once", scheduledDate: "2026-12-30", scheduledTimes: ["10:00"], enabled: false });
      },
    });
    await ready(s);
    await openWith(s, { reminderId: saved.id, reuse: true });
    const d = dialog(s, "Use again");
    await d.getByText("Everything is kept. Pick when it should remind you this time.").waitFor();
    expect(await d.getByRole("button", { name: "Delete" }).count()).toBe(0);
    expect(await d.locator(".ed-summary-line").innerText()).toBe("Once · Thu, Dec 17 · 9:30 AM");
    await d.getByRole("button", { name: "Save" }).click();
    await status(s, "“Pay rent” is back on").waitFor();
    expect((await s.command("list_reminders")).find((r) => r.id === saved.id)).toMatchObject({
      scheduledDate: "2026-12-17",
      scheduledTimes: ["09:30"],
      enabled: true,
    });
  });

  it("blocks a one-time reminder in the past and picks another day from the month grid by keyboard", async () => {
    const s = await e2e.open("main", { colorScheme: "light" });
    await ready(s);
    await s.page.keyboard.press("Control+n");
    const d = dialog(s, "New reminder");
    await d.getByLabel("What should Ilvane remind you about?").fill("Post the letter");
    await d.getByRole("button", { name: "Once" }).click();
    await d.getByLabel("Time 1").fill("08:00");
    const add = d.getByRole("button", { name: "Add Reminder" });
    expect(await add.isDisabled()).toBe(true);
    expect(await d.locator(".ed-next").innerText()).toBe("That time has already passed");
    await d.getByText("That time has already passed. Pick a later time or another day.").waitFor();

    await d.getByRole("button", { name: "Pick a Day" }).click();
    const grid = d.getByRole("group", { name: "Pick a Day" });
    await grid.waitFor();
    expect(await grid.getByRole("button", { name: "Previous month" }).isDisabled()).toBe(true);
    expect(await grid.getByRole("button", { name: "Wednesday, December 16" }).isDisabled()).toBe(true);
    const focusedDay = () => s.page.evaluate(() => document.activeElement?.getAttribute("data-day"));
    expect(await focusedDay()).toBe("2026-12-17");
    await s.page.keyboard.press("ArrowLeft");
    expect(await focusedDay()).toBe("2026-12-17");
    await s.page.keyboard.press("ArrowDown");
    await s.page.keyboard.press("ArrowDown");
    expect(await focusedDay()).toBe("2026-12-31");
    await s.page.keyboard.press("ArrowRight");
    expect(await focusedDay()).toBe("2027-01-01");
    await s.shot("editor-month");
    await s.theme("dark");
    await s.shot("editor-month");
    await s.page.keyboard.press("ArrowUp");
    expect(await focusedDay()).toBe("2026-12-25");
    await s.page.keyboard.press("Enter");
    await grid.waitFor({ state: "detached" });
    expect(await d.getByRole("button", { name: "Fri, Dec 25" }).getAttribute("aria-pressed")).toBe("true");
    // Further off than the preview looks, yet ahead: it may be saved.
    expect(await d.locator(".ed-next").innerText()).toBe("Not scheduled in the next week");
    await add.click();
    await status(s, "“Post the letter” is all set").waitFor();
    expect((await s.command("list_reminders")).find((r) => r.title === "Post the letter")).toMatchObject({
      recurrenceType: "once",
      scheduledDate: "2026-12-25",
      scheduledTimes: ["08:00"],
    });
  });

  it("starts from an idea and puts the form back when the idea is chosen again", async () => {
    const s = await e2e.open("main");
    await ready(s);
    await s.page.locator("header.top-bar").getByRole("button", { name: "New reminder" }).click();
    const d = dialog(s, "New reminder");
    const water = d.getByRole("group", { name: "Start from an idea" }).getByRole("button", { name: "Water" });
    await water.click();
    expect(await pressed(water)).toBe("true");
    expect(await water.getAttribute("title")).toBe("Remove this idea");
    expect(await d.getByLabel("What should Ilvane remind you about?").inputValue()).toBe("Drink water 💧");
    expect(await d.locator(".ed-summary-line").innerText()).toBe("Every 1 h · working hours (9:00 AM–6:00 PM, weekdays)");
    expect(await pressed(d.getByRole("group", { name: "Type" }).getByRole("button", { name: "Hydration" }))).toBe("true");
    await water.click();
    expect(await d.getByLabel("What should Ilvane remind you about?").inputValue()).toBe("");
    expect(await pressed(d.getByRole("group", { name: "Type" }).getByRole("button", { name: "Custom" }))).toBe("true");
    expect(await d.locator(".ed-summary-line").innerText()).toBe("Daily · 9:30 AM");
  });

  it("shows the native refusal in the footer and stays open", async () => {
    const s = await e2e.open("main");
    await ready(s);
    await s.page.locator("header.top-bar").getByRole("button", { name: "New reminder" }).click();
    const d = dialog(s, "New reminder");
    await d.getByLabel("What should Ilvane remind you about?").fill("Night owl");
    await d.getByRole("button", { name: "Every few minutes" }).click();
    await d.getByRole("switch", { name: "Only during my working hours" }).click();
    await d.getByLabel("From", { exact: true }).fill("22:00");
    await d.getByLabel("Until", { exact: true }).fill("02:00");
    expect(await d.locator(".ed-next").innerText()).toBe("First reminder: Today, 11:00 PM");
    await d.getByRole("button", { name: "Add Reminder" }).click();
    await d.getByRole("alert").filter({ hasText: "The active window must end after it starts." }).waitFor();
    expect(await d.isVisible()).toBe(true);
  });

  it("traps focus, closes on Escape and gives focus back", async () => {
    const s = await e2e.open("main");
    await ready(s);
    const opener = s.page.locator("header.top-bar").getByRole("button", { name: "New reminder" });
    await opener.click();
    const d = dialog(s, "New reminder");
    const active = () => s.page.evaluate(() => (document.activeElement as HTMLElement | null)?.getAttribute("aria-label") ?? document.activeElement?.textContent);
    await d.getByRole("button", { name: "Close" }).focus();
    await s.page.keyboard.press("Shift+Tab");
    // Add Reminder waits for a title, so Cancel is the last control that takes focus.
    expect(await active()).toBe("Cancel");
    await s.page.keyboard.press("Tab");
    expect(await active()).toBe("Close");
    for (let i = 0; i < 60; i++) {
      await s.page.keyboard.press("Tab");
      expect(await s.page.evaluate(() => Boolean(document.activeElement?.closest("[role=dialog]")))).toBe(true);
    }
    await s.page.keyboard.press("Escape");
    await d.waitFor({ state: "detached" });
    expect(await active()).toBe("New reminder");

    await opener.click();
    await s.page.mouse.click(8, 400);
    await d.waitFor({ state: "detached" });
  });

  it("opens Ctrl+N on the Reminders screen filtered to a type with that type", async () => {
    const s = await e2e.open("main");
    await ready(s);
    const hydration = (await s.command("list_categories")).find((c) => c.name === "Hydration")!;
    await s.page.keyboard.press("Control+2");
    await s.page.evaluate((id) => (window as unknown as { __store: { setTypeFilter(id: number): void } }).__store.setTypeFilter(id), hydration.id);
    await s.page.keyboard.press("Control+n");
    const d = dialog(s, "New reminder");
    expect(await pressed(d.getByRole("group", { name: "Type" }).getByRole("button", { name: "Hydration" }))).toBe("true");
    await d.getByRole("button", { name: "Cancel" }).click();
    // The top bar's Reminders resets the filter.
    await s.page.locator("header.top-bar").getByRole("button", { name: "Reminders", exact: true }).click();
    await s.page.keyboard.press("Control+n");
    expect(await pressed(d.getByRole("group", { name: "Type" }).getByRole("button", { name: "Custom" }))).toBe("true");
  });
});
