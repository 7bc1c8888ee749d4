import { describe, expect, it } from "vitest";
import { type Session, useBrowser } from "./support/harness";
import { exposeStore } from "./support/main-store";

const e2e = useBrowser();

const settings = (s: Session) => s.command("get_settings");
const tourKey = (s: Session) => s.page.evaluate(() => localStorage.getItem("ilvane-tour"));
const hash = (s: Session) => new URL(s.page.url()).hash;

// A data folder whose welcome letter is read and whose usage question is answered, with
// the tour still to come.
const tourPending = async (s: Session) => {
  await s.command("update_settings", { settings: { ...(await settings(s)), welcomeShown: true, usageChoice: "off" } });
  // Once: a reload keeps what the page stored since.
  await s.context.addInitScript(() => {
    if (sessionStorage.getItem("tour-set")) return;
    sessionStorage.setItem("tour-set", "1");
    localStorage.setItem("ilvane-tour", "pending");
  });
};

describe("first start", () => {
  it("greets with the welcome letter, then asks about usage counts, then starts the tour 700 ms later", async () => {
    const s = await e2e.open("main", { firstRun: true, colorScheme: "light" });
    const welcome = s.page.getByRole("dialog", { name: "A message from Ilvane" });
    await welcome.waitFor();
    expect(await tourKey(s)).toBe("pending");
    for (const text of ["Hi, I'm Ilvane", "Gentle reminders", "Focus when you need it", "Letters along the way", "Glad you're here,"]) {
      expect(await welcome.getByText(text, { exact: false }).count()).toBeGreaterThan(0);
    }
    // The envelope is not drawn while the welcome letter is.
    expect(await s.page.getByRole("button", { name: "A message from Ilvane. Open the letter." }).count()).toBe(0);
    await s.shot("welcome");
    await s.theme("dark");
    await s.shot("welcome");

    await welcome.getByRole("button", { name: "Let's Begin" }).click();
    const consent = s.page.getByRole("dialog", { name: "Help make Ilvane better" });
    await consent.waitFor();
    expect(await welcome.count()).toBe(0);
    expect((await settings(s)).welcomeShown).toBe(true);

    // Required: no close button, and neither Escape nor the backdrop closes it.
    expect(await consent.getByRole("button", { name: "Close" }).count()).toBe(0);
    await s.page.keyboard.press("Escape");
    await s.page.mouse.click(12, 700);
    await s.idle(300);
    expect(await consent.isVisible()).toBe(true);
    expect((await settings(s)).usageChoice).toBe("unset");
    await s.shot("consent");
    await s.theme("light");
    await s.shot("consent");

    const tour = s.page.getByRole("dialog", { name: "Ilvane tour" });
    const answered = Date.now();
    await consent.getByRole("button", { name: "Don’t Allow" }).click();
    await tour.waitFor();
    expect(Date.now() - answered).toBeGreaterThanOrEqual(700);
    expect((await settings(s)).usageChoice).toBe("off");
    expect(await tour.getByText("Step 1 of 6").count()).toBe(1);
  });

  it("closing the welcome letter by Escape still marks it read", async () => {
    const s = await e2e.open("main", { firstRun: true, reducedMotion: true });
    await s.page.getByRole("dialog", { name: "A message from Ilvane" }).waitFor();
    await expect.poll(() => s.page.evaluate(() => document.activeElement?.textContent)).toBe("Let's Begin");
    await s.page.keyboard.press("Escape");
    await s.page.getByRole("dialog", { name: "Help make Ilvane better" }).waitFor();
    expect((await settings(s)).welcomeShown).toBe(true);
    await s.page.getByRole("button", { name: "Allow", exact: true }).click();
    await expect.poll(async () => (await settings(s)).usageChoice).toBe("on");
  });
});

describe("the tour", () => {
  it("walks all six steps across the screens, by buttons and arrow keys, and Escape ends it on Today", async () => {
    const s = await e2e.open("main", { firstRun: true, colorScheme: "light", before: tourPending });
    const tour = s.page.getByRole("dialog", { name: "Ilvane tour" });
    const card = tour.locator(".fr-tour-card");
    await tour.waitFor();

    const expectStep = async (n: number, title: string, route: string) => {
      await expect.poll(() => card.locator(".fr-tour-count").textContent()).toBe(`Step ${n} of 6`);
      expect(await card.getByRole("heading").textContent()).toBe(title);
      await expect.poll(() => hash(s)).toBe(`#/${route}`);
    };

    await expectStep(1, "Your day, in one row", "today");
    // The ring settles around the "Your day" card, 8 px out on each side.
    const day = (await s.page.locator("section.day-card").boundingBox())!;
    await expect
      .poll(async () => {
        const ring = (await tour.locator(".fr-tour-ring").boundingBox())!;
        return [ring.x - day.x, ring.y - day.y, ring.width - day.width, ring.height - day.height].map(Math.round);
      })
      .toEqual([-8, -8, 16, 16]);
    expect(await card.getByRole("button", { name: "Back" }).count()).toBe(0);
    await s.shot("tour-step-1");

    await card.getByRole("button", { name: "Next" }).click();
    await expectStep(2, "Add a reminder", "today");
    expect(await card.getByText("Shortcut: Ctrl+N from anywhere.").count()).toBe(1);
    await s.page.keyboard.press("ArrowRight");
    await expectStep(3, "All your reminders", "reminders");
    await s.page.keyboard.press("ArrowLeft");
    await expectStep(2, "Add a reminder", "today");
    await s.page.keyboard.press("ArrowRight");
    await expectStep(3, "All your reminders", "reminders");
    await s.theme("dark");
    await expect.poll(() => card.getAttribute("data-card-theme")).toBe("light");
    await s.shot("tour-step-3");
    await s.page.keyboard.press("ArrowRight");
    await expectStep(4, "Focus, then a real break", "focus");
    await card.getByRole("button", { name: "Next" }).click();
    await expectStep(5, "Watch your streak grow", "progress");
    await card.getByRole("button", { name: "Next" }).click();
    await expectStep(6, "Settings, and keeping it running", "today");
    expect(await card.getByText("keeps Ilvane running from the system tray", { exact: false }).count()).toBe(1);
    // No skipping on the last step; its button reads Done.
    expect(await card.getByRole("button", { name: "Skip the tour" }).count()).toBe(0);
    expect(await card.getByRole("button", { name: "Done" }).count()).toBe(1);

    await card.getByRole("button", { name: "Back" }).click();
    await expectStep(5, "Watch your streak grow", "progress");
    await s.page.keyboard.press("Escape");
    await tour.waitFor({ state: "detached" });
    await expect.poll(() => hash(s)).toBe("#/today");
    expect(await tourKey(s)).toBe("done");

    // A reload does not bring it back.
    await s.page.reload();
    await s.page.locator("header.top-bar").waitFor();
    await s.idle(1000);
    expect(await tour.count()).toBe(0);
  });

  it("starts again at step 1 from \"Take the tour\" in Settings, whatever the key holds", async () => {
    const s = await e2e.open("main");
    await s.page.locator("header.top-bar").waitFor();
    expect(await tourKey(s)).toBe("done");
    await s.page.keyboard.press("Control+5");
    await s.page.getByRole("button", { name: /Take the tour/ }).click();
    const tour = s.page.getByRole("dialog", { name: "Ilvane tour" });
    await tour.waitFor();
    expect(await tour.locator(".fr-tour-count").textContent()).toBe("Step 1 of 6");
    await expect.poll(() => hash(s)).toBe("#/today");
    await s.page.keyboard.press("ArrowRight");
    await s.page.keyboard.press("ArrowRight");
    await s.page.keyboard.press("ArrowRight");
    await expect.poll(() => hash(s)).toBe("#/focus");
    // The ring finds the timer controls once the screen has entered.
    await expect.poll(() => tour.locator(".fr-tour-card").getAttribute("class")).not.toContain("side-middle");
    await s.shot("tour-step-4");
    await s.page.keyboard.press("ArrowRight");
    await expect.poll(() => hash(s)).toBe("#/progress");
    await s.page.keyboard.press("ArrowRight");
    await s.page.keyboard.press("ArrowRight");
    await tour.waitFor({ state: "detached" });
    await expect.poll(() => hash(s)).toBe("#/today");
  });

  it("puts the card in the middle, with the ring as a point, when a step's target is missing", async () => {
    const s = await e2e.open("main", {
      firstRun: true,
      before: async (s) => {
        await tourPending(s);
        await s.context.addInitScript(() => {
          document.addEventListener("DOMContentLoaded", () => {
            const style = document.createElement("style");
            style.textContent = "section.day-card { display: none !important; }";
            document.head.append(style);
          });
        });
      },
    });
    const tour = s.page.getByRole("dialog", { name: "Ilvane tour" });
    await tour.waitFor();
    const card = tour.locator(".fr-tour-card");
    await expect.poll(() => card.getAttribute("class")).toContain("side-middle");
    expect(await tour.locator(".fr-tour-ring.point").count()).toBe(1);
    expect(await card.locator(".fr-tour-arrow").count()).toBe(0);
    const box = (await card.boundingBox())!;
    const view = s.page.viewportSize()!;
    expect(Math.round(box.x + box.width / 2)).toBe(view.width / 2);
    // "Skip tour" ends it at once.
    await card.getByRole("button", { name: "Skip the tour" }).click();
    await tour.waitFor({ state: "detached" });
    expect(await tourKey(s)).toBe("done");
  });
});

describe("the setup wizard", () => {
  const openWizard = async (s: Session) => {
    await s.page.getByRole("button", { name: "Browse Ideas" }).click();
    const wizard = s.page.getByRole("dialog", { name: "Choose your reminders" });
    await wizard.waitFor();
    return wizard;
  };

  it("hides the usage question while it is open, and it comes back when the wizard closes", async () => {
    const s = await e2e.open("main", {
      firstRun: true,
      before: async (s) => {
        await s.command("update_settings", { settings: { ...(await settings(s)), welcomeShown: true } });
      },
    });
    const consent = s.page.getByRole("dialog", { name: "Help make Ilvane better" });
    await consent.waitFor();
    // The wizard's opener, as "Browse Ideas" and "Choose Reminders" use it.
    await exposeStore(s.page);
    await s.page.evaluate(() => (window as unknown as { __store: { openSetup(): void } }).__store.openSetup());
    const wizard = s.page.getByRole("dialog", { name: "Choose your reminders" });
    await wizard.waitFor();
    expect(await consent.count()).toBe(0);
    await s.page.keyboard.press("Escape");
    await wizard.waitFor({ state: "detached" });
    await consent.waitFor();
    await expect.poll(async () => (await settings(s)).onboarded).toBe(true);
    expect((await settings(s)).usageChoice).toBe("unset");
  });

  it("skipping stores onboarded", async () => {
    const s = await e2e.open("main");
    const wizard = await openWizard(s);
    expect((await settings(s)).onboarded).toBe(false);
    await wizard.getByRole("button", { name: "Skip for Now" }).click();
    await wizard.waitFor({ state: "detached" });
    await expect.poll(async () => (await settings(s)).onboarded).toBe(true);
    expect(s.calls("set_reminder_enabled")).toHaveLength(0);
  });

  it("Finish switches on the chosen samples one by one and stores the working hours", async () => {
    const s = await e2e.open("main", { colorScheme: "light" });
    const wizard = await openWizard(s);
    expect(await wizard.getByText("Step 1 of 2").count()).toBe(1);
    expect(await wizard.getByText("0 on").count()).toBe(1);
    await wizard.getByRole("switch", { name: "Time for a water break! 💧" }).click();
    await wizard.getByRole("switch", { name: "Take a lunch break" }).click();
    expect(await wizard.getByText("2 on").count()).toBe(1);
    await wizard.locator(".w-modal-body").evaluate((el) => el.scrollTo(0, 0));
    await s.shot("wizard-reminders");
    await s.theme("dark");
    await s.shot("wizard-reminders");

    await wizard.getByRole("button", { name: "Next" }).click();
    const hours = s.page.getByRole("dialog", { name: "When do you work?" });
    await hours.waitFor();
    await hours.getByRole("button", { name: "Fri" }).click();
    await hours.getByLabel("Start", { exact: true }).fill("10:00");
    await hours.getByLabel("End", { exact: true }).fill("09:30");
    expect(await hours.getByRole("alert").textContent()).toBe("End time must be after the start time.");
    expect(await hours.getByRole("button", { name: "Finish" }).isDisabled()).toBe(true);
    await hours.getByLabel("End", { exact: true }).fill("17:30");
    expect(await hours.getByRole("alert").count()).toBe(0);
    await hours.getByRole("switch", { name: "Quiet hours" }).click();
    await s.shot("wizard-hours");
    await s.theme("light");
    await s.shot("wizard-hours");

    // Launch at login is stored at once, not at Finish.
    await hours.getByRole("switch", { name: "Start Ilvane when I log in" }).click();
    await expect.poll(async () => (await settings(s)).launchAtStartup).toBe(true);
    await hours.getByRole("switch", { name: "Start Ilvane when I log in" }).click();
    await expect.poll(async () => (await settings(s)).launchAtStartup).toBe(false);

    await hours.getByRole("button", { name: "Finish" }).click();
    await hours.waitFor({ state: "detached" });
    const enabled = s.calls("set_reminder_enabled").map((c) => c.args);
    expect(enabled).toHaveLength(2);
    expect(enabled.every((a) => a.enabled === true)).toBe(true);
    const list = await s.command("list_reminders");
    expect(list.filter((r) => r.enabled).map((r) => r.title).sort()).toEqual(["Take a lunch break", "Time for a water break! 💧"]);
    expect(await settings(s)).toMatchObject({
      workingDays: [0, 1, 2, 3],
      workingStart: "10:00",
      workingEnd: "17:30",
      quietEnabled: true,
      onboarded: true,
    });
    // Thursday 09:00: water every hour inside 10:00 to 17:30 first rings at 11:00, lunch at 13:00.
    await s.page.getByText("2 reminders on. Next: Time for a water break! 💧 at 11:00 AM.").waitFor();
  });
});

describe("letters", () => {
  // One reminder done on the first day, so the letter has figures to show.
  const oneDone = async (s: Session) => {
    const list = await s.command("list_reminders");
    const water = list.find((r) => r.title === "Time for a water break! 💧")!;
    await s.command("set_reminder_enabled", { id: water.id, enabled: true });
    await s.command("notify_mounted");
    await s.clock(s.now + 3600 + 30);
    await s.pass();
    const peek = await s.command("notify_peek");
    await s.command("notify_action", { key: peek.item!.key, action: "done" });
  };

  it("shows the envelope when a letter waits, opens it into the letter, stores lastLetter and does not come back", async () => {
    const s = await e2e.open("main", { colorScheme: "light", before: oneDone });
    await s.page.locator("header.top-bar").waitFor();
    const envelope = s.page.getByRole("button", { name: "A message from Ilvane. Open the letter." });
    await s.idle(300);
    expect(await envelope.count()).toBe(0);

    await s.clock(s.now + 7 * 86400);
    await s.page.evaluate(() => (window as unknown as { __ilvaneEmit(n: string, p: unknown): void }).__ilvaneEmit("kivra://data-changed", null));
    await envelope.waitFor();
    expect(await envelope.getAttribute("title")).toBe("A message from Ilvane");
    const timing = await envelope.evaluate((el) => el.getAnimations().map((a) => a.effect?.getTiming()));
    expect(timing).toMatchObject([{ delay: 500, duration: 2200 }]);
    await expect.poll(() => envelope.getAttribute("class")).toContain("wiggle");
    await s.shot("envelope");

    await envelope.click();
    const letter = s.page.getByRole("dialog", { name: "A message from Ilvane" });
    await letter.waitFor();
    await expect.poll(async () => (await settings(s)).lastLetter).toBe(7);
    expect(await letter.getByText("Day 7 with Ilvane").count()).toBe(1);
    expect(await letter.getByRole("heading", { name: "One week together" }).count()).toBe(1);
    expect(await letter.getByText("What you've done since December 17, 2026").count()).toBe(1);
    expect(await letter.locator(".fr-figure").allInnerTexts()).toEqual([
      "1\nreminder done",
      "1\nday you showed up",
      "1\ndays in a row, at best",
      "0\nminutes of focus",
    ].map((t) => t.split("\n").reverse().join("\n")));
    expect(await letter.getByText("Since December 17, 2026. Your favourite: “Time for a water break! 💧”, done 1 time.").count()).toBe(1);
    await s.shot("letter");
    await s.theme("dark");
    await s.shot("letter");

    await letter.getByRole("button", { name: "Thanks, Ilvane" }).click();
    await letter.waitFor({ state: "detached" });
    await s.page.evaluate(() => (window as unknown as { __ilvaneEmit(n: string, p: unknown): void }).__ilvaneEmit("kivra://data-changed", null));
    await s.idle(500);
    expect(await envelope.count()).toBe(0);
  });

  it("keeps the envelope still under reduced motion and shows the together-since line before any tick", async () => {
    const s = await e2e.open("main", { reducedMotion: true });
    await s.page.locator("header.top-bar").waitFor();
    await s.clock(s.now + 3 * 86400);
    await s.page.evaluate(() => (window as unknown as { __ilvaneEmit(n: string, p: unknown): void }).__ilvaneEmit("kivra://data-changed", null));
    const envelope = s.page.getByRole("button", { name: "A message from Ilvane. Open the letter." });
    await envelope.waitFor();
    await s.idle(600);
    expect(await envelope.evaluate((el) => el.getAnimations().length)).toBe(0);
    expect(await envelope.getAttribute("class")).not.toContain("wiggle");
    await envelope.click();
    const letter = s.page.getByRole("dialog", { name: "A message from Ilvane" });
    expect(await letter.getByRole("heading", { name: "Three days together" }).count()).toBe(1);
    expect(await letter.getByText("Together since December 17, 2026. Your first tick will show up here next time.").count()).toBe(1);
    expect(await letter.locator(".fr-figure").count()).toBe(0);
    await letter.getByRole("button", { name: "Thanks, Ilvane" }).click();
    expect(await letter.count()).toBe(0);
  });
});
