import { writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { useBrowser } from "./support/harness";
import { openSection, openSettings, refuse, sectionButton, stored } from "./settings-support";

const e2e = useBrowser();
const tall = { width: 1120, height: 1180 };

type Hours = { workingStart: string; workingEnd: string; workingDays: number[]; quietStart: string; quietEnd: string; quietEnabled: boolean };

describe("settings screen", () => {
  it("opens On screen for an unknown stored section and remembers the choice", async () => {
    const s = await e2e.open("main");
    await s.page.locator("header.top-bar").waitFor();
    await s.page.evaluate(() => localStorage.setItem("kivra.settings.section", "advanced"));
    await s.page.reload();
    await openSettings(s);
    expect(await sectionButton(s, "On screen").getAttribute("aria-current")).toBe("true");
    expect(await s.page.getByRole("radio", { name: "Top right" }).getAttribute("aria-checked")).toBe("true");

    await openSection(s, "Your data");
    expect(await s.page.evaluate(() => localStorage.getItem("kivra.settings.section"))).toBe("data");
    // The choice outlives the page: the next start opens it again.
    await s.page.reload();
    await openSettings(s);
    expect(await sectionButton(s, "Your data").getAttribute("aria-current")).toBe("true");
  });

  // A test for each theme: eight tall screenshots with their accessibility checks are more
  // than a machine busy with other builds gets through within one test's ceiling.
  it.each(["light", "dark"] as const)("draws each section in the %s theme", async (theme) => {
    const s = await e2e.open("main", { colorScheme: "light", viewport: tall });
    await openSettings(s);
    if (theme === "dark") await s.theme("dark");
    const all = [
      ["On screen", "settings-screen"],
      ["Schedule", "settings-schedule"],
      ["App", "settings-app"],
      ["Your data", "settings-data"],
    ] as const;
    for (const [label, state] of all) {
      await openSection(s, label);
      await s.shot(state);
    }
  });

  it("stores working hours only as a proper day and keeps the last working day", async () => {
    const s = await e2e.open("main", {
      before: (s) => s.context.addInitScript(() => localStorage.setItem("kivra.settings.section", "schedule")),
    });
    await openSettings(s);
    const start = s.page.getByLabel("Working hours start");
    const end = s.page.getByLabel("Working hours end");
    const error = s.page.getByRole("alert").filter({ hasText: "End time must be after the start time." });

    await start.fill("18:00");
    await end.fill("09:00");
    await error.waitFor();
    expect(await start.getAttribute("aria-invalid")).toBe("true");
    await s.idle(200);
    expect(s.calls("update_settings")).toHaveLength(0);
    expect(await stored(s)).toMatchObject({ workingStart: "09:00", workingEnd: "18:00" });
    await s.shot("settings-hours-error");

    await end.fill("19:00");
    await expect.poll(async () => (await stored(s)).workingEnd).toBe("19:00");
    expect(await stored(s)).toMatchObject({ workingStart: "18:00", workingEnd: "19:00" });
    expect(await error.count()).toBe(0);
    expect(s.calls("update_settings")).toHaveLength(1);

    // An emptied field is a moment in typing: nothing is stored and nothing is refused.
    await start.fill("");
    await s.idle(200);
    expect(s.calls("update_settings")).toHaveLength(1);
    expect(await error.count()).toBe(0);

    const days = s.page.getByRole("group", { name: "Working days" });
    for (const day of ["Mon", "Tue", "Wed", "Thu"]) {
      await days.getByRole("button", { name: day }).click();
      await expect.poll(() => days.getByRole("button", { name: day }).getAttribute("aria-pressed")).toBe("false");
    }
    await expect.poll(async () => (await stored(s)).workingDays).toEqual([4]);
    await days.getByRole("button", { name: "Fri" }).click();
    await s.idle(200);
    expect(await days.getByRole("button", { name: "Fri" }).getAttribute("aria-pressed")).toBe("true");
    expect((await stored(s)).workingDays).toEqual([4]);
  });

  it("stores quiet hours on every change and says when they never apply", async () => {
    const s = await e2e.open("main", {
      before: (s) => s.context.addInitScript(() => localStorage.setItem("kivra.settings.section", "schedule")),
    });
    await openSettings(s);
    await s.page.getByRole("switch", { name: "Stay quiet at set times" }).click();
    await expect.poll(async () => (await stored(s)).quietEnabled).toBe(true);

    await s.page.getByLabel("Quiet hours start").fill("21:30");
    await expect.poll(async () => (await stored(s)).quietStart).toBe("21:30");
    await s.page.getByLabel("Quiet hours end").fill("06:15");
    await expect.poll(async () => (await stored(s)).quietEnd).toBe("06:15");
    expect(await s.page.getByText("Start and end are the same, so quiet hours never apply.").count()).toBe(0);
    await s.page.getByLabel("Quiet hours end").fill("21:30");
    await s.page.getByText("Start and end are the same, so quiet hours never apply.").waitFor();
    expect(s.calls("update_settings").map((c) => (c.args.settings as Hours).quietEnd)).toEqual(["07:00", "07:00", "06:15", "21:30"]);
  });

  it("switches the theme and the page follows; counts crash notes and clears them", async () => {
    const s = await e2e.open("main", {
      colorScheme: "light",
      before: async (s) => {
        const note = (when: string) => `== ${when} · Ilvane 1.1.0 on Linux x86_64\nIlvane did not close normally last time.\n\n`;
        writeFileSync(join(s.driver.dataDir, "data", "crash-notes.txt"), note("2026-12-15 10:02") + note("2026-12-16 18:40"));
        await s.context.addInitScript(() => localStorage.setItem("kivra.settings.section", "app"));
      },
    });
    await openSettings(s);
    const theme = s.page.getByRole("group", { name: "Theme" });
    await theme.getByRole("button", { name: "Dark" }).click();
    await s.page.locator('html[data-theme="dark"]').waitFor({ state: "attached" });
    await expect.poll(async () => (await stored(s)).theme).toBe("dark");
    await theme.getByRole("button", { name: "Light" }).click();
    await s.page.locator('html[data-theme="light"]').waitFor({ state: "attached" });

    await s.page.getByText(/^Ilvane did not close normally 2 times\./).waitFor();
    await s.page.getByRole("button", { name: "Clear" }).click();
    await expect.poll(() => s.page.getByText("Crash notes").count()).toBe(0);
    expect(await s.command("crash_notes")).toBe("");
  });

  it("offers to copy the address when no email app is set up", async () => {
    const s = await e2e.open("main", {
      before: async (s) => {
        // The test origin is not a secure one, so the page gets the clipboard a secure page would.
        await s.context.addInitScript(() => {
          const w = window as unknown as { copied: string[] };
          w.copied = [];
          Object.defineProperty(navigator, "clipboard", { value: { writeText: async (t: string) => void w.copied.push(t) } });
        });
        await refuse(s, "contact_developer", "no-mail-app");
        await s.context.addInitScript(() => localStorage.setItem("kivra.settings.section", "app"));
      },
    });
    await openSettings(s);
    await s.page.getByRole("button", { name: "Write an email" }).click();
    const menu = s.page.getByRole("menu", { name: "Write with" });
    await menu.waitFor();
    await s.shot("settings-contact-menu");
    await menu.getByRole("menuitem", { name: "Email app" }).click();
    await s.page.getByText("No email app is set up, so the address is copied: feedback@ilvane.example").waitFor();
    expect(await s.page.evaluate(() => (window as unknown as { copied: string[] }).copied)).toEqual(["feedback@ilvane.example"]);
    expect(await s.page.getByRole("button", { name: "Copy address" }).count()).toBe(1);
  });

  it("tells a copy the person cannot replace that its package manager updates it", async () => {
    const s = await e2e.open("main", {
      colorScheme: "light",
      viewport: tall,
      before: (s) => s.context.addInitScript(() => localStorage.setItem("kivra.settings.section", "app")),
    });
    await openSettings(s);
    const sentence = "This copy of Ilvane is updated by your system's package manager, along with your other software.";
    await s.page.evaluate(
      (p) => (window as unknown as { __ilvaneEmit(n: string, p: unknown): void }).__ilvaneEmit("kivra://update", p),
      { state: "off", current: "1.1.0", version: null, notes: null, progress: null, error: sentence },
    );
    await s.page.getByText(sentence).waitFor();
    // Nothing to press: neither a check nor an install can run.
    expect(await s.page.getByRole("button", { name: /^(Check for Updates|Update Now)$/ }).count()).toBe(0);
    expect(await s.page.getByRole("alert").filter({ hasText: sentence }).count()).toBe(0);
    await s.shot("settings-system-updates");
    await s.theme("dark");
    await s.shot("settings-system-updates");
  });
});
