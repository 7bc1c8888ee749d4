import { describe, expect, it } from "vitest";
import { openSection, openSettings } from "./settings-support";
import { type Session, useBrowser } from "./support/harness";

const e2e = useBrowser();

async function newReminder(s: Session) {
  s.page.setDefaultTimeout(8_000);
  await s.page.locator("header.top-bar").waitFor();
  await expect.poll(() => s.calls("list_reminders").length).toBeGreaterThan(0);
  await s.page.keyboard.press("Control+n");
  const d = s.page.getByRole("dialog", { name: "New reminder" });
  await d.waitFor();
  return d;
}

describe("the time field", () => {
  it("moves from the hour to the minutes as digits are typed, steps with the arrows, and saves what it shows", async () => {
    const s = await e2e.open("main");
    const d = await newReminder(s);
    await d.getByLabel("What should Ilvane remind you about?").fill("Morning stretch");
    const time = d.getByRole("textbox", { name: "Time 1" });
    await time.click();
    await time.press("Home");
    await s.page.keyboard.type("0713");
    expect(await time.inputValue()).toBe("7:13 AM");
    expect(await d.getByText("Daily · 7:13 AM").count()).toBe(1);

    await s.page.keyboard.press("Home");
    await s.page.keyboard.press("ArrowUp");
    expect(await time.inputValue()).toBe("8:13 AM");
    await s.page.keyboard.press("ArrowRight");
    await s.page.keyboard.press("ArrowDown");
    expect(await time.inputValue()).toBe("8:12 AM");
    await s.page.keyboard.press("ArrowRight");
    await s.page.keyboard.press("ArrowUp");
    expect(await time.inputValue()).toBe("8:12 PM");
    // The field shows the part it is changing.
    expect(await time.evaluate((e: HTMLInputElement) => e.value.slice(e.selectionStart!, e.selectionEnd!))).toBe("PM");

    await d.getByRole("button", { name: "Add Reminder" }).click();
    await d.waitFor({ state: "detached" });
    const saved = (await s.command("list_reminders")).find((r) => r.title === "Morning stretch");
    expect(saved?.scheduledTimes).toEqual(["20:12"]);
  });

  it("is the only way a time is typed in the editor's own window", async () => {
    const s = await e2e.open("main");
    const d = await newReminder(s);
    await d.getByRole("button", { name: "Every few minutes" }).click();
    await d.getByRole("switch", { name: "Only during my working hours" }).click();
    const from = d.getByLabel("From", { exact: true });
    expect(await from.inputValue()).toBe("9:00 AM");
    await from.press("Home");
    await s.page.keyboard.type("1030");
    expect(await from.inputValue()).toBe("10:30 AM");
    expect(await s.page.locator("input[type=time]").count()).toBe(0);
    await s.shot("time-field-editor");
  });

  it("is the only way a time is typed in Settings, light and dark", async () => {
    const s = await e2e.open("main", {
      before: (s) => s.context.addInitScript(() => localStorage.setItem("kivra.settings.section", "schedule")),
    });
    s.page.setDefaultTimeout(8_000);
    await openSettings(s);
    await openSection(s, "Schedule");
    await s.page.getByRole("switch", { name: "Stay quiet at set times" }).click();
    const quietEnd = s.page.getByLabel("Quiet hours end");
    expect(await quietEnd.inputValue()).toBe("7:00 AM");
    await quietEnd.focus();
    await s.page.keyboard.type("0615");
    await expect.poll(async () => (await s.command("get_settings")).quietEnd).toBe("06:15");
    expect(await s.page.locator("input[type=time]").count()).toBe(0);
    for (const theme of ["light", "dark"] as const) {
      await s.theme(theme);
      await s.shot("time-field-settings");
    }
  });
});
