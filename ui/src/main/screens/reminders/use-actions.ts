import { useRef } from "preact/hooks";
import type { Reminder } from "../../../shared/records";
import { useStore } from "../../store";
import { asNewInput, duplicateInput, menuAction, menuItems } from "./actions";

// The actions on one reminder, as its row, tile and context menu offer them.
export function useReminderActions() {
  const store = useStore();
  // Reminders with a delete on its way: a second one would delete and offer Undo twice.
  const deleting = useRef(new Set<number>());

  const setEnabled = (r: Reminder, enabled: boolean) => store.switchReminder(r, enabled);

  const remove = async (r: Reminder) => {
    if (deleting.current.has(r.id)) return;
    deleting.current.add(r.id);
    await store.deleteReminder(r, asNewInput(r)).finally(() => deleting.current.delete(r.id));
  };

  const duplicate = (r: Reminder) => store.duplicateReminder(r, duplicateInput(r));

  const preview = (r: Reminder) => void store.previewReminder(r.id);

  const edit = (r: Reminder, reuse = false) => store.openEditor(reuse ? { reminder: r, reuse: true } : { reminder: r });

  // The native menu at the pointer; the page sends only labels and ids and hears back an id.
  const menu = async (r: Reminder, reuse = false) => {
    let chosen: string | null = null;
    try {
      chosen = await window.ilvane.popupMenu(menuItems(r.enabled));
    } catch {
      return;
    }
    switch (menuAction(chosen)) {
      case "edit":
        return edit(r, reuse);
      case "preview":
        return preview(r);
      case "duplicate":
        return duplicate(r);
      case "toggle":
        return setEnabled(r, !r.enabled);
      case "delete":
        return remove(r);
    }
  };

  return { setEnabled, remove, duplicate, preview, edit, menu };
}

export type ReminderActions = ReturnType<typeof useReminderActions>;
