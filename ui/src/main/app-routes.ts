// The five screens, the address hash that mirrors them, and the keyboard shortcuts.

const routes = ["today", "reminders", "focus", "progress", "settings"] as const;
export type Route = (typeof routes)[number];

// A type filter of the Reminders screen: every type, or one by id.
export type TypeFilter = "all" | number;

export function routeFromHash(hash: string): Route {
  const name = hash.replace(/^#\/?/, "");
  return (routes as readonly string[]).includes(name) ? (name as Route) : "today";
}

export function hashOf(route: Route): string {
  return `#/${route}`;
}

type Shortcut =
  | { go: Route; resetFilter?: boolean }
  | { newReminder: true }
  | { hide: true };

interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey?: boolean;
  altKey: boolean;
  shiftKey?: boolean;
}

// What a key press asks for, if anything. Alt turns any of them into something else.
export function shortcutOf(e: KeyPress): Shortcut | null {
  if (!e.ctrlKey || e.altKey) return null;
  switch (e.key.toLowerCase()) {
    case "1":
      return { go: "today" };
    case "2":
      return { go: "reminders", resetFilter: true };
    case "3":
      return { go: "focus" };
    case "4":
      return { go: "progress" };
    case "5":
    case ",":
      return { go: "settings" };
    case "n":
      return { newReminder: true };
    case "w":
      return { hide: true };
    default:
      return null;
  }
}
