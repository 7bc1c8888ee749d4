// What the reminder actions send: a reminder's fields saved again (undo of a delete, a
// duplicate) and the context menu's items.

import type { Reminder, ReminderInput } from "../../../shared/records";
import { fromReminder } from "../../editor/form";

const TITLE_MAX = 120;

// The reminder's own fields, without an id, so saving them makes a new reminder.
export function asNewInput(r: Reminder): ReminderInput {
  return { ...fromReminder(r), id: null };
}

// Cut by characters, not UTF-16 units, so an emoji at the edge is never split.
export function copyTitle(title: string): string {
  return Array.from(`${title} (copy)`).slice(0, TITLE_MAX).join("");
}

export function duplicateInput(r: Reminder): ReminderInput {
  return { ...asNewInput(r), title: copyTitle(r.title) };
}

type MenuAction = "edit" | "preview" | "duplicate" | "toggle" | "delete";

interface MenuItem {
  id: string;
  text: string;
}

const SEPARATOR = "-";

export function menuItems(enabled: boolean): MenuItem[] {
  return [
    { id: "edit", text: "Edit…" },
    { id: "preview", text: "Preview on Screen" },
    { id: "duplicate", text: "Duplicate" },
    { id: SEPARATOR, text: "" },
    { id: "toggle", text: enabled ? "Turn Off" : "Turn On" },
    { id: SEPARATOR, text: "" },
    { id: "delete", text: "Delete" },
  ];
}

export function menuAction(id: string | null): MenuAction | null {
  return id === "edit" || id === "preview" || id === "duplicate" || id === "toggle" || id === "delete" ? id : null;
}
