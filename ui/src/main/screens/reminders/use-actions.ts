import { deleteReminder, previewReminder, saveReminder, setReminderEnabled } from "../../../shared/api";
import { useRef } from "preact/hooks";
import type { Reminder } from "../../../shared/records";
import { useStore } from "../../store";
import { asNewInput, duplicateInput, menuAction, menuItems } from "./actions";

// The actions on one reminder, with their toasts. Every success refreshes the store.
export function useReminderActions() {
  const store = useStore();
  // Reminders with a delete on its way: a second one would delete and offer Undo twice.
  const deleting = useRef(new Set<number>());

  const setEnabled = async (r: Reminder, enabled: boolean) => {
    const saved = await store.run(setReminderEnabled(r.id, enabled));
    if (!saved) return;
    if (!enabled) {
      store.toast(`“${r.title}” is resting`, "info", {
        label: "Undo",
        run: async () => {
          await store.run(setReminderEnabled(r.id, true));
          await store.refresh();
        },
      });
    }
    await store.refresh();
  };

  const remove = async (r: Reminder) => {
    if (deleting.current.has(r.id)) return;
    deleting.current.add(r.id);
    const deleted = await store.run(deleteReminder(r.id)).finally(() => deleting.current.delete(r.id));
    if (deleted === undefined) return;
    store.toast(`Deleted “${r.title}”`, "info", {
      label: "Undo",
      run: async () => {
        await store.run(saveReminder(asNewInput(r)));
        await store.refresh();
      },
    });
    await store.refresh();
  };

  const duplicate = async (r: Reminder) => {
    const copy = await store.run(saveReminder(duplicateInput(r)));
    if (!copy) return;
    store.toast(`Made a copy of “${r.title}”`, "info", { label: "Edit", run: () => store.openEditor({ reminder: copy }) });
    await store.refresh();
  };

  const preview = (r: Reminder) => void store.run(previewReminder(r.id));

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
