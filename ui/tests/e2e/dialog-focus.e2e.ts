import { describe, expect, it } from "vitest";
import { type Session, useBrowser } from "./support/harness";

const e2e = useBrowser();

// What has the keyboard: its accessible name as a test would find it.
const focused = (s: Session) =>
  s.page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    if (!el) return null;
    const label = el.id ? document.querySelector(`label[for="${el.id}"]`)?.textContent : null;
    return label ?? el.getAttribute("aria-label") ?? el.textContent;
  });

describe("a dialog that moves on to another state", () => {
  it("puts the keyboard on the types manager's Name field after New Type, and on its list after Cancel", async () => {
    const s = await e2e.open("main");
    await s.page.getByRole("button", { name: "Reminders", exact: true }).click();
    await s.page.getByRole("button", { name: "Types" }).click();
    const dialog = s.page.getByRole("dialog");
    await dialog.getByRole("button", { name: "New Type" }).click();
    await s.page.getByRole("dialog", { name: "New type" }).waitFor();
    await expect.poll(() => focused(s)).toBe("Name");
    // A second Enter lands in the field, not on Cancel.
    await s.page.keyboard.press("Enter");
    await s.page.keyboard.type("Garden");
    expect(await dialog.getByLabel("Name").inputValue()).toBe("Garden");

    await dialog.getByRole("button", { name: "Cancel" }).click();
    await s.page.getByRole("dialog", { name: "Reminder types" }).waitFor();
    await expect.poll(() => focused(s)).toMatch(/^Edit /);
  });

  it("puts the keyboard on the setup wizard step's first control after Next and Back", async () => {
    const s = await e2e.open("main");
    await s.page.getByRole("button", { name: "Browse Ideas" }).click();
    const wizard = s.page.getByRole("dialog", { name: "Choose your reminders" });
    await wizard.waitFor();
    const firstSwitch = await wizard.getByRole("switch").first().getAttribute("aria-label");
    await expect.poll(() => focused(s)).toBe(firstSwitch);

    await wizard.getByRole("button", { name: "Next" }).click();
    await s.page.getByRole("dialog", { name: "When do you work?" }).waitFor();
    await expect.poll(() => focused(s)).toBe("Mon");
    await s.page.getByRole("button", { name: "Back" }).click();
    await wizard.waitFor();
    await expect.poll(() => focused(s)).toBe(firstSwitch);
  });
});
