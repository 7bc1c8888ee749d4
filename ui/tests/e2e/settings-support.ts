// Reaching the Settings screen and its sections from a page test.
import type { Session } from "./support/harness";

export async function openSettings(s: Session) {
  await s.page.locator("header.top-bar").waitFor();
  await s.page.getByRole("navigation", { name: "Screens" }).getByRole("button", { name: "Settings", exact: true }).click();
  await s.page.getByRole("heading", { level: 1, name: /^Settings/ }).waitFor();
}

export const sectionButton = (s: Session, label: string) =>
  s.page.getByRole("navigation", { name: "Settings sections" }).getByRole("button", { name: new RegExp(`^${label}`) });

export async function openSection(s: Session, label: string) {
  await sectionButton(s, label).click();
  await s.page.getByRole("heading", { level: 2, name: label }).waitFor({ state: "attached" });
}

export const stored = (s: Session) => s.command("get_settings");

// Answers one command with a failure of our choosing, as the program would.
export function refuse(s: Session, command: string, error: string) {
  return s.context.addInitScript(
    ([command, error]) => {
      const w = window as unknown as { __ilvaneRelay(text: string): Promise<string> };
      const relay = w.__ilvaneRelay;
      w.__ilvaneRelay = async (text: string) =>
        JSON.parse(text).cmd === command ? JSON.stringify({ ok: false, error }) : relay(text);
    },
    [command, error] as const,
  );
}
