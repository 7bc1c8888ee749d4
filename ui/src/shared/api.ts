// The command channel, typed: each command's arguments and reply, and one wrapper per
// command the main page uses. The pop-up and timer pages send theirs by name through
// `invoke`, with the same types.
import type {
  AgendaDay,
  AgendaItem,
  Boot,
  Category,
  CategoryInput,
  DndStatus,
  FocusPhase,
  FocusState,
  HistoryEntry,
  Journey,
  NotifyState,
  Reminder,
  ReminderInput,
  Settings,
  Stats,
  UpdateStatus,
} from "./records";

export type * from "./records";

type None = Record<string, never>;

export type PauseLength = "30" | "60" | "120" | "tomorrow" | "resume";
export type CardAction = "done" | "dismiss" | "snooze" | "off" | (string & {});

// Every command of the program: [arguments, reply].
export interface Commands {
  bootstrap: [None, Boot];
  list_reminders: [None, Reminder[]];
  save_reminder: [{ input: ReminderInput }, Reminder];
  delete_reminder: [{ id: number }, null];
  set_reminder_enabled: [{ id: number; enabled: boolean }, Reminder];
  list_categories: [None, Category[]];
  save_category: [{ input: CategoryInput }, Category[]];
  delete_category: [{ id: number }, Category[]];
  agenda_today: [None, AgendaItem[]];
  agenda_range: [{ start: string; days: number }, AgendaDay[]];
  get_stats: [{ days?: number }, Stats];
  recent_history: [{ limit?: number }, HistoryEntry[]];
  journey: [None, Journey];
  get_settings: [None, Settings];
  update_settings: [{ settings: Settings }, Settings];
  pause: [{ length: PauseLength }, Settings];
  toggle_pause: [None, Settings];
  preview_reminder: [{ id: number }, null];
  preview_notification: [
    { gradientId: string; title?: string; body?: string; icon?: string; category?: string },
    null,
  ];
  notify_peek: [None, NotifyState];
  notify_current: [None, NotifyState];
  notify_mounted: [None, NotifyState];
  notify_layout: [{ height: number }, null];
  notify_action: [{ key: string; action: CardAction; minutes?: number }, null];
  notify_all: [{ action: "snooze" | "dismiss" }, null];
  dnd_status: [None, DndStatus];
  dnd_open_setup: [None, null];
  dnd_test: [None, null];
  focus_get: [None, FocusState];
  focus_start: [{ phase: Exclude<FocusPhase, "idle">; minutes?: number }, FocusState];
  focus_pause: [None, FocusState];
  focus_resume: [None, FocusState];
  focus_reset: [None, FocusState];
  update_status: [None, UpdateStatus];
  update_check: [None, UpdateStatus];
  update_install: [None, null];
  export_data: [None, string];
  import_data: [{ json: string }, number];
  clear_history: [None, null];
  reset_all: [None, Settings];
  crash_notes: [None, string];
  crash_notes_clear: [None, null];
  contact_developer: [{ via: "app" | "gmail" | "outlook" }, null];
  open_support: [None, null];
  hide_main: [None, null];
  quit_app: [None, null];
}

export type CommandName = keyof Commands;
export type ArgsOf<C extends CommandName> = Commands[C][0];
export type ReplyOf<C extends CommandName> = Commands[C][1];
// A command's arguments as a call takes them: optional when the command needs none.
export type CommandArgs<C extends CommandName> = None extends ArgsOf<C> ? [ArgsOf<C>?] : [ArgsOf<C>];

// Resolves with the decoded reply or rejects with the program's error text (an Error
// whose message is that text).
export function invoke<C extends CommandName>(
  command: C,
  ...args: CommandArgs<C>
): Promise<ReplyOf<C>> {
  return window.ilvane.invoke<ReplyOf<C>>(command, (args[0] ?? {}) as Record<string, unknown>);
}

// Drops keys whose value is undefined, so an absent optional argument is not sent.
function present<T extends object>(args: T): T {
  return Object.fromEntries(Object.entries(args).filter(([, v]) => v !== undefined)) as T;
}

export const bootstrap = () => invoke("bootstrap");
export const listReminders = () => invoke("list_reminders");
export const saveReminder = (input: ReminderInput) => invoke("save_reminder", { input });
export const deleteReminder = (id: number) => invoke("delete_reminder", { id });
export const setReminderEnabled = (id: number, enabled: boolean) => invoke("set_reminder_enabled", { id, enabled });
export const previewReminder = (id: number) => invoke("preview_reminder", { id });
export const previewNotification = (card: ArgsOf<"preview_notification">) =>
  invoke("preview_notification", present(card));
export const listCategories = () => invoke("list_categories");
export const saveCategory = (input: CategoryInput) =>
  invoke("save_category", { input: { ...input, id: input.id ?? null } });
export const deleteCategory = (id: number) => invoke("delete_category", { id });
export const agendaToday = () => invoke("agenda_today");
export const journey = () => invoke("journey");
export const agendaRange = (start: string, days: number) => invoke("agenda_range", { start, days });
export const stats = (days = 7) => invoke("get_stats", { days });
export const recentHistory = (limit = 30) => invoke("recent_history", { limit });
export const getSettings = () => invoke("get_settings");
export const updateSettings = (settings: Settings) => invoke("update_settings", { settings });
export const togglePause = () => invoke("toggle_pause");
export const pause = (length: PauseLength) => invoke("pause", { length });
export const notifyPeek = () => invoke("notify_peek");
export const notifyAction = (key: string, action: CardAction, minutes?: number) =>
  invoke("notify_action", present({ key, action, minutes }));
export const notifyAll = (action: "snooze" | "dismiss") => invoke("notify_all", { action });
export const dndStatus = () => invoke("dnd_status");
export const dndOpenSetup = () => invoke("dnd_open_setup");
export const dndTest = () => invoke("dnd_test");
export const contactDeveloper = (via: "app" | "gmail" | "outlook") => invoke("contact_developer", { via });
export const crashNotes = () => invoke("crash_notes");
export const crashNotesClear = () => invoke("crash_notes_clear");
export const openSupport = () => invoke("open_support");
export const updateStatus = () => invoke("update_status");
export const updateCheck = () => invoke("update_check");
export const updateInstall = () => invoke("update_install");
export const focusGet = () => invoke("focus_get");
export const focusStart = (phase: Exclude<FocusPhase, "idle">, minutes?: number) =>
  invoke("focus_start", present({ phase, minutes }));
export const focusPause = () => invoke("focus_pause");
export const focusResume = () => invoke("focus_resume");
export const focusReset = () => invoke("focus_reset");
export const exportData = () => invoke("export_data");
export const importData = (json: string) => invoke("import_data", { json });
export const clearHistory = () => invoke("clear_history");
export const resetAll = () => invoke("reset_all");
export const hideMain = () => invoke("hide_main");
export const quit = () => invoke("quit_app");
