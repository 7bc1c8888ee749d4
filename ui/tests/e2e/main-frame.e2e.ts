import { describe, expect, it } from "vitest";
import { exposeStore } from "./support/main-store";
import { type Session, startTime, useBrowser } from "./support/harness";

const e2e = useBrowser();

// The four reads of the first refresh reach the driver one by one, however close together
// the page sends them.
const firstRefresh = ["list_reminders", "agenda_today", "get_stats", "list_categories"];
const ready = async (s: Session) => {
  await s.page.locator("header.top-bar").waitFor();
  await expect.poll(() => firstRefresh.map((c) => s.calls(c).length)).toEqual([1, 1, 1, 1]);
};
const toasts = (s: Session) => s.page.locator(".toasts .toast");

describe("main frame", () => {
  it("starts from bootstrap, refreshes the four lists once and marks Today as the current screen", async () => {
    const s = await e2e.open("main", { colorScheme: "light" });
    await ready(s);
    expect(s.invocations[0].command).toBe("bootstrap");
    for (const c of ["agenda_today", "get_stats", "list_categories"]) expect(s.calls(c)).toHaveLength(1);
    expect(s.calls("get_stats")[0].args).toEqual({ days: 7 });
    expect(await s.page.locator("header.top-bar").getByRole("button", { name: "Today", exact: true }).getAttribute("aria-current")).toBe("page");
    expect(await s.page.getByRole("button", { name: "Reminders on" }).getAttribute("title")).toBe("Pause reminders for a while");
    expect(new URL(s.page.url()).hash).toBe("#/today");
    await s.shot("frame");
    await s.theme("dark");
    await s.shot("frame");
  });

  it("shows the start failure screen when bootstrap fails", async () => {
    const s = await e2e.open("main", {
      colorScheme: "light",
      // Everything else goes to the driver; only the start is refused, as a database
      // that cannot be read would refuse it.
      before: (s) =>
        s.context.addInitScript(() => {
          const w = window as unknown as { __ilvaneRelay(text: string): Promise<string> };
          const relay = w.__ilvaneRelay;
          w.__ilvaneRelay = async (text: string) =>
            JSON.parse(text).cmd === "bootstrap" ? JSON.stringify({ ok: false, error: "database: disk I/O error" }) : relay(text);
        }),
    });
    await s.page.getByRole("heading", { name: "Ilvane could not start" }).waitFor();
    expect(await s.page.getByText("database: disk I/O error").count()).toBe(1);
    expect(await s.page.locator("header.top-bar").count()).toBe(0);
    await s.idle(300);
    expect(s.invocations).toHaveLength(0);
    await s.shot("cant-start");
    await s.page.emulateMedia({ colorScheme: "dark" });
    await s.page.locator('html[data-theme="dark"]').waitFor({ state: "attached" });
    await s.shot("cant-start");
  });

  it("refreshes once after a burst of ten data-changed events", async () => {
    const s = await e2e.open("main");
    await ready(s);
    await s.page.evaluate(async () => {
      const emit = (window as unknown as { __ilvaneEmit(n: string, p: unknown): void }).__ilvaneEmit;
      for (let i = 0; i < 10; i++) {
        emit("kivra://data-changed", null);
        await new Promise((r) => setTimeout(r, 9));
      }
    });
    await expect.poll(() => s.calls("list_reminders").length).toBe(2);
    await s.idle(400);
    expect(s.calls("list_reminders")).toHaveLength(2);
    expect(s.calls("agenda_today")).toHaveLength(2);
  });

  it("refreshes every minute and whenever the page is shown again", async () => {
    const s = await e2e.open("main");
    await ready(s);
    await s.page.clock.runFor(60_000);
    await expect.poll(() => s.calls("list_reminders").length).toBe(2);
    await s.page.evaluate(() => document.dispatchEvent(new Event("visibilitychange")));
    await expect.poll(() => s.calls("list_reminders").length).toBe(3);
  });

  it("routes by hash and keyboard, ignores Alt, and hides the window on Ctrl+W", async () => {
    const s = await e2e.open("main");
    await ready(s);
    const current = () => s.page.locator("nav [aria-current=page]").getAttribute("title");
    await s.page.keyboard.press("Control+3");
    await expect.poll(current).toBe("Focus (Ctrl+3)");
    await expect.poll(() => new URL(s.page.url()).hash).toBe("#/focus");
    await s.page.keyboard.press("Control+Alt+4");
    await s.idle(100);
    expect(await current()).toBe("Focus (Ctrl+3)");
    await s.page.keyboard.press("Control+,");
    await expect.poll(current).toBe("Settings (Ctrl+,)");
    await s.page.locator("header.top-bar").getByRole("button", { name: "Progress", exact: true }).click();
    await expect.poll(current).toBe("Progress (Ctrl+4)");
    await s.page.keyboard.press("Control+w");
    await expect.poll(() => s.calls("hide_main").length).toBe(1);
  });

  it("starts on the screen the address names, and a press on the bar's empty part drags the window", async () => {
    const s = await e2e.open("main", { before: (s) => s.context.addInitScript(() => history.replaceState(null, "", "#/progress")) });
    await ready(s);
    expect(await s.page.locator("header.top-bar").getByRole("button", { name: "Progress", exact: true }).getAttribute("aria-current")).toBe("page");
    await s.page.locator("header.top-bar").getByRole("button", { name: "Focus", exact: true }).click();
    await s.page.locator("header.top-bar").click({ position: { x: 300, y: 20 } });
    expect(s.shellCalls).toEqual(["start-drag"]);
  });

  it("keeps three toasts at most", async () => {
    const s = await e2e.open("main");
    await ready(s);
    await s.page.locator("header.top-bar").getByRole("button", { name: "New reminder" }).click();
    const preview = s.page.getByRole("button", { name: "Preview on Screen" });
    // A toast lives 2.8 s of the page's time; four clicks on a busy machine take longer.
    await s.hold();
    for (let i = 0; i < 4; i++) await preview.click();
    await expect.poll(() => s.calls("preview_notification").length).toBe(4);
    await expect.poll(() => toasts(s).count()).toBe(3);
    expect(await toasts(s).allInnerTexts()).toEqual(["Here's how it looks", "Here's how it looks", "Here's how it looks"]);
    await s.page.getByRole("button", { name: "Cancel" }).click();
    await s.page.getByRole("dialog").waitFor({ state: "detached" });
    await s.release();
    await s.shot("toasts");
    await s.theme("light");
    await s.shot("toasts");
    expect(s.calls("preview_notification")[0].args).toEqual({ gradientId: "butter", title: "Your reminder", body: "", icon: "sparkles", category: "Custom" });
  });

  it("pauses from the status pill with the menu's keyboard rules, and resumes", async () => {
    const s = await e2e.open("main", { colorScheme: "light" });
    await ready(s);
    const pill = s.page.getByRole("button", { name: "Reminders on" });
    await pill.click();
    const menu = s.page.getByRole("menu", { name: "Pause reminders for" });
    await menu.waitFor();
    const focused = () => s.page.evaluate(() => document.activeElement?.textContent);
    expect(await focused()).toBe("30 Minutes");
    await s.shot("pause-menu");
    await s.theme("dark");
    await s.shot("pause-menu");
    await s.page.keyboard.press("ArrowUp");
    expect(await focused()).toBe("Until Tomorrow9:00 AM");
    await s.page.keyboard.press("ArrowDown");
    expect(await focused()).toBe("30 Minutes");
    await s.page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
    expect(await focused()).toBe("Reminders on");

    await pill.click();
    await menu.getByRole("menuitem", { name: "1 Hour" }).click();
    await s.page.getByRole("status").filter({ hasText: "Paused until 10:00 AM." }).waitFor();
    const paused = s.page.getByRole("button", { name: "Paused until 10:00 AM" });
    await paused.waitFor();
    expect(await paused.getAttribute("title")).toBe("Change or end the pause");
    expect(s.calls("pause")[0].args).toEqual({ length: "60" });
    await s.shot("paused");
    await s.theme("light");
    await s.shot("paused");

    await paused.click();
    await menu.getByRole("menuitem", { name: "Resume" }).click();
    await s.page.getByRole("status").filter({ hasText: "Reminders resumed." }).waitFor();
    await pill.waitFor();
  });

  it("turns the status pill back within 30 s of a pause running out", async () => {
    const s = await e2e.open("main", { before: (s) => s.command("pause", { length: "30" }) });
    await ready(s);
    await s.page.getByRole("button", { name: "Paused until 9:30 AM" }).waitFor();
    await s.page.clock.runFor((30 * 60 + 30) * 1000);
    await s.page.getByRole("button", { name: "Reminders on" }).waitFor();
  });

  it("shows the error of a refused settings write and puts the stored settings back", async () => {
    const s = await e2e.open("main", { colorScheme: "light" });
    await ready(s);
    await exposeStore(s.page);
    await s.page.evaluate(() => {
      const store = (window as unknown as { __store: { updateSettings(p: object): Promise<void> } }).__store;
      void store.updateSettings({ theme: "dark", defaultSnooze: "ten" });
    });
    await s.page.getByRole("alert").waitFor();
    expect(await s.page.getByRole("alert").innerText()).toMatch(/^invalid args `settings` for command `update_settings`/);
    await s.page.locator('html[data-theme="light"]').waitFor({ state: "attached" });
    expect(s.calls("get_settings")).toHaveLength(1);
    expect(await s.page.evaluate(() => (window as unknown as { __store: { state: { settings: { theme: string } } } }).__store.state.settings.theme)).toBe("system");
  });

  it("shows the update pill from the update events and reports a failed install", async () => {
    const s = await e2e.open("main", { colorScheme: "light" });
    await ready(s);
    expect(s.calls("update_status")).toHaveLength(1);
    const emit = (payload: object) =>
      s.page.evaluate((p) => (window as unknown as { __ilvaneEmit(n: string, p: unknown): void }).__ilvaneEmit("kivra://update", p), {
        current: "1.1.0",
        version: "1.2.0",
        notes: null,
        progress: null,
        error: null,
        ...payload,
      });
    await s.listening("kivra://update");
    await emit({ state: "available" });
    const pill = s.page.getByRole("button", { name: "Update", exact: true });
    expect(await pill.getAttribute("title")).toBe("Update to 1.2.0 and restart");
    await s.shot("update");
    await s.theme("dark");
    await s.shot("update");
    await s.context.setOffline(true);
    await pill.click();
    await s.page.getByRole("alert").filter({ hasText: "You're offline. Connect to the internet to update." }).waitFor();
    expect(s.calls("update_install")).toHaveLength(0);
    await s.context.setOffline(false);
    await pill.click();
    await expect.poll(() => s.calls("update_install").length).toBe(1);
    // The native side's refusal, whatever its words, is shown as an error.
    await expect
      .poll(async () => (await s.page.getByRole("alert").allInnerTexts()).filter((t) => !t.startsWith("You're offline")).length)
      .toBe(1);

    await emit({ state: "downloading", progress: 0.416 });
    expect(await s.page.getByRole("button", { name: "42%" }).isDisabled()).toBe(true);
    await emit({ state: "none" });
    await s.page.getByRole("button", { name: "42%" }).waitFor({ state: "detached" });
  });

  it("answers dnd-failed with an error toast and main-hidden by going back to Today", async () => {
    const s = await e2e.open("main", { now: startTime });
    await ready(s);
    await s.page.keyboard.press("Control+2");
    await s.page.keyboard.press("Control+n");
    await s.page.getByRole("dialog", { name: "New reminder" }).waitFor();
    await s.page.evaluate(() => {
      const emit = (window as unknown as { __ilvaneEmit(n: string, p: unknown): void }).__ilvaneEmit;
      emit("dnd-failed", "Do not disturb could not be switched on.");
      emit("kivra://main-hidden", null);
    });
    await s.page.getByRole("alert").filter({ hasText: "Do not disturb could not be switched on." }).waitFor();
    await s.page.getByRole("dialog").waitFor({ state: "detached" });
    expect(await s.page.locator("header.top-bar").getByRole("button", { name: "Today", exact: true }).getAttribute("aria-current")).toBe("page");
  });
});
