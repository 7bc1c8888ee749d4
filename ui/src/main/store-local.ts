// The main page's own keys in the web view's local storage. A storage that refuses (full,
// switched off, or throwing on access) is treated as empty, and a refused write is dropped.

export const localKeys = {
  support: "ilvane-support",
  tour: "ilvane-tour",
  remindersView: "kivra.reminders.view",
  settingsSection: "kivra.settings.section",
} as const;

// The missed-reminders notice, acknowledged for one day: the key carries today's date as
// the browser writes it.
export function notShownKey(today: Date = new Date()): string {
  return `kivra.notshown.${today.toDateString()}`;
}

export function readLocal(key: string): string | null {
  try {
    return window.localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function writeLocal(key: string, value: string): void {
  try {
    window.localStorage.setItem(key, value);
  } catch {
    // Remembering is a courtesy; the page works the same without it.
  }
}

// A stored word from a fixed set, else the first (the default).
export function readChoice<T extends string>(key: string, choices: readonly T[]): T {
  const v = readLocal(key);
  return choices.includes(v as T) ? (v as T) : choices[0];
}

export const remindersViews = ["calendar", "list"] as const;
export const settingsSections = ["screen", "schedule", "app", "data"] as const;
