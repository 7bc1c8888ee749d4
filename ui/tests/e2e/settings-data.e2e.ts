import { closeSync, openSync, readFileSync, truncateSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, expect, it } from "vitest";
import { pastWelcome, type Session, startTime, useBrowser } from "./support/harness";
import { openSettings } from "./settings-support";

const e2e = useBrowser();
const toasts = (s: Session) => s.page.locator(".toasts .toast");
const dialog = (s: Session) => s.page.getByRole("dialog", { name: "Restore this backup?" });
const onData = (s: Session) => s.context.addInitScript(() => localStorage.setItem("kivra.settings.section", "data"));


async function choose(s: Session, path: string) {
  const [chooser] = await Promise.all([s.page.waitForEvent("filechooser"), s.page.getByRole("button", { name: "Import" }).click()]);
  await chooser.setFiles(path);
}

// Counts every way a page can read a chosen file.
const countReads = (s: Session) =>
  s.context.addInitScript(() => {
    const w = window as unknown as { reads: number };
    w.reads = 0;
    for (const name of ["text", "arrayBuffer", "stream", "bytes"] as const) {
      const proto = Blob.prototype as unknown as Record<string, (...a: unknown[]) => unknown>;
      const original = proto[name];
      if (!original) continue;
      proto[name] = function (this: Blob, ...a: unknown[]) {
        w.reads++;
        return original.apply(this, a);
      };
    }
    for (const name of ["readAsText", "readAsArrayBuffer", "readAsDataURL", "readAsBinaryString"] as const) {
      const original = FileReader.prototype[name] as (...a: unknown[]) => void;
      (FileReader.prototype as unknown as Record<string, unknown>)[name] = function (this: FileReader, ...a: unknown[]) {
        w.reads++;
        return original.apply(this, a);
      };
    }
  });

describe("your data", () => {
  it("exports, then restores that file through the file picker after the data changed", async () => {
    // The restore waits until the test lets it go, so its running state can be seen.
    const s = await e2e.open("main", {
      colorScheme: "light",
      before: async (s) => {
        await onData(s);
        await s.command("save_reminder", {
          input: { title: "Water the plants", recurrenceType: "once", scheduledDate: "2026-12-18", scheduledTimes: ["10:00"] },
        });
        await s.context.addInitScript(() => {
          const w = window as unknown as { __ilvaneRelay(text: string): Promise<string>; release?: () => void };
          const relay = w.__ilvaneRelay;
          w.__ilvaneRelay = async (text: string) => {
            if (JSON.parse(text).cmd === "import_data") await new Promise<void>((go) => (w.release = go));
            return relay(text);
          };
        });
      },
    });
    await openSettings(s);
    await s.page.getByRole("button", { name: "Export" }).click();
    await toasts(s).filter({ hasText: /^Saved to / }).waitFor();
    const path = (await toasts(s).first().textContent())!.replace(/^Saved to /, "");
    expect(JSON.parse(readFileSync(path, "utf8"))).toMatchObject({ app: "Ilvane", schemaVersion: 3 });
    const backupCount = (await s.command("list_reminders")).length;

    await s.command("reset_all");
    await pastWelcome(s);
    expect((await s.command("list_reminders")).map((r) => r.title)).not.toContain("Water the plants");

    await choose(s, path);
    await dialog(s).waitFor();
    expect(await dialog(s).textContent()).toContain(`This replaces your current reminders and settings with the ones in ${path.split("/").at(-1)}.`);
    await s.shot("settings-restore");
    await dialog(s).getByRole("button", { name: "Replace Everything" }).click();
    await dialog(s).getByRole("button", { name: "Restoring…" }).waitFor();
    await s.page.keyboard.press("Escape");
    await s.page.mouse.click(10, 10);
    expect(await dialog(s).count()).toBe(1);
    expect(await dialog(s).getByRole("button", { name: "Close" }).count()).toBe(0);
    await s.page.evaluate(() => (window as unknown as { release: () => void }).release());

    await toasts(s).filter({ hasText: `Backup restored: ${backupCount} reminders.` }).waitFor();
    await dialog(s).waitFor({ state: "detached" });
    expect((await s.command("list_reminders")).map((r) => r.title)).toContain("Water the plants");
    expect(s.calls("import_data")).toHaveLength(1);

    // The picker was reset: the same file can be chosen again.
    await choose(s, path);
    await dialog(s).waitFor();
    await dialog(s).getByRole("button", { name: "Cancel" }).click();
    await dialog(s).waitFor({ state: "detached" });
    expect(s.calls("import_data")).toHaveLength(1);
  });

  it("refuses a file too big to be a backup before reading it, and another program's file without asking", async () => {
    const s = await e2e.open("main", {
      before: async (s) => {
        await onData(s);
        await countReads(s);
      },
    });
    await openSettings(s);
    const big = join(s.driver.dataDir, "huge.json");
    closeSync(openSync(big, "w"));
    truncateSync(big, 70_000_000);
    await choose(s, big);
    await toasts(s).filter({ hasText: "That file is too big to be an Ilvane backup." }).waitFor();
    expect(await s.page.evaluate(() => (window as unknown as { reads: number }).reads)).toBe(0);

    const other = join(s.driver.dataDir, "notes-export.json");
    writeFileSync(other, JSON.stringify({ app: "Notes", schemaVersion: 2, notes: [] }));
    await choose(s, other);
    await toasts(s).filter({ hasText: "That doesn't look like an Ilvane backup. Nothing was changed." }).waitFor();

    const broken = join(s.driver.dataDir, "broken.json");
    writeFileSync(broken, '{"app":"Ilvane","schemaVersion":');
    await choose(s, broken);
    await expect.poll(() => toasts(s).filter({ hasText: "That doesn't look like an Ilvane backup." }).count()).toBe(2);

    expect(await dialog(s).count()).toBe(0);
    expect(s.calls("import_data")).toHaveLength(0);
  });

  it("clears history and resets everything, each after a confirmation", async () => {
    const s = await e2e.open("main", {
      colorScheme: "light",
      before: async (s) => {
        await onData(s);
        await s.command("save_reminder", {
          input: { title: "Call the dentist", recurrenceType: "once", scheduledDate: "2026-12-17", scheduledTimes: ["09:01"] },
        });
        await s.command("notify_mounted");
        await s.clock(startTime + 90);
        await s.pass();
        const { items } = await s.command("notify_current");
        await s.command("notify_action", { key: items[0].key, action: "done" });
      },
    });
    await openSettings(s);
    expect(await s.command("recent_history")).toHaveLength(1);

    const clearRow = s.page.locator(".set-row").filter({ hasText: "Clear history" });
    await clearRow.getByRole("button", { name: "Clear History" }).click();
    await clearRow.getByRole("button", { name: "Cancel" }).waitFor();
    await s.shot("settings-confirm-clear");
    await clearRow.getByRole("button", { name: "Clear History" }).click();
    await toasts(s).filter({ hasText: "History cleared" }).waitFor();
    expect(await s.command("recent_history")).toHaveLength(0);
    expect(await clearRow.getByRole("button", { name: "Cancel" }).count()).toBe(0);

    const resetRow = s.page.locator(".set-row").filter({ hasText: "Reset Ilvane" });
    await resetRow.getByRole("button", { name: "Reset Ilvane…" }).click();
    await resetRow.getByRole("button", { name: "Cancel" }).click();
    expect(s.calls("reset_all")).toHaveLength(0);
    await resetRow.getByRole("button", { name: "Reset Ilvane…" }).click();
    await resetRow.getByRole("button", { name: "Reset Everything" }).click();
    await toasts(s).filter({ hasText: "Ilvane was reset" }).waitFor();
    const reminders = await s.command("list_reminders");
    expect(reminders).toHaveLength(8);
    expect(reminders.map((r) => r.title)).not.toContain("Call the dentist");
  });
});
