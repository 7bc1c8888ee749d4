// The main page's one store: every native value the screens show, the toasts, the route
// and the openers of the editor and the first-run flows. Screens read it through
// `useStoreState()` and act through `useStore()`; they never keep copies of native data.
//
// Opening the reminder editor, from any screen:
//   store.openEditor({})                                  a new reminder
//   store.openEditor({ categoryId })                      a new reminder of that type
//   store.openEditor({ template: IDEAS[i] })              a new reminder from an idea
//   store.openEditor({ reminder })                        edit it
//   store.openEditor({ reminder, reuse: true })           use a past one-time reminder again
// At most one editor is open; opening another replaces it. The pause menu is the
// `PauseMenu` component of frame/PauseMenu.tsx, anchored to the button that opens it.
//
// Every change the page makes goes through one of the store's actions below: components
// never send a changing command themselves. The lists follow a change through the
// program's data-changed event (`dataChanged`), not through a refresh after each command.
import { createContext } from "preact";
import { useContext, useEffect, useState } from "preact/hooks";
import * as commands from "../shared/api";
import type { ArgsOf, CardAction, PauseLength } from "../shared/api";
import { errorText, textOr } from "../shared/errors";
import { timeOf } from "../shared/format";
import type {
  AgendaItem,
  Boot,
  Category,
  CategoryInput,
  FocusPhase,
  FocusState,
  Reminder,
  ReminderInput,
  Settings,
  Stats,
  UpdateStatus,
} from "../shared/records";
import type { Route, TypeFilter } from "./app-routes";
import type { EditorRequest } from "./editor/form";
import { addToast, removeToast, type Toast, type ToastAction, type ToastTone, toastLifetime } from "./store-toasts";
import { lastShown, type TimerDisplay } from "./store-timer-display";

export type StoreApi = typeof commands;

interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

interface StoreState {
  boot: Boot;
  settings: Settings;
  categories: Category[];
  reminders: Reminder[];
  agenda: AgendaItem[];
  stats: Stats | null;
  toasts: Toast[];
  route: Route;
  typeFilter: TypeFilter;
  update: UpdateStatus | null;
  // The open editor's request, with a serial so reopening draws a fresh one.
  editor: (EditorRequest & { serial: number }) | null;
  setupOpen: boolean;
  tourRequested: boolean;
}

const DATA_DEBOUNCE_MS = 120;
export const REFRESH_EVERY_MS = 60_000;

const SUPPORT_OFFLINE = "Connect to the internet to open the support page.";
const OFFLINE_CHECK = "You're offline. Connect to the internet and try again.";
const OFFLINE_INSTALL = "You're offline. Connect to the internet to update.";
const INSTALL_FAILED = "The update didn't finish. Try again in a moment.";

// The card the settings and the setup wizard show when asked for a preview.
const SAMPLE_CARD = { gradientId: "lilac", title: "Hello there 👋", body: "This is where your reminders will pop up." };

const offline = () => typeof navigator !== "undefined" && navigator.onLine === false;

const browserTimers: Timers = {
  setTimeout: (fn, ms) => window.setTimeout(fn, ms),
  clearTimeout: (h) => window.clearTimeout(h as number),
};

export class MainStore {
  private current: StoreState;
  private readonly listeners = new Set<() => void>();
  private dataTimer: unknown = null;
  private nextToastId = 1;
  private settingsWrite = 0;
  private editorSerial = 0;
  // How the floating timer was last shown while on, brought back by the Focus screen's
  // switch; kept here because the screen forgets it whenever the person leaves it.
  private timerShown: TimerDisplay | undefined;

  constructor(
    boot: Boot,
    route: Route,
    private readonly api: StoreApi = commands,
    private readonly timers: Timers = browserTimers,
  ) {
    this.current = {
      boot,
      settings: boot.settings,
      categories: boot.categories,
      reminders: [],
      agenda: [],
      stats: null,
      toasts: [],
      route,
      typeFilter: "all",
      update: null,
      editor: null,
      setupOpen: false,
      tourRequested: false,
    };
    this.timerShown = lastShown(undefined, boot.settings.timerDisplay);
  }

  get shownTimer(): TimerDisplay | undefined {
    return this.timerShown;
  }

  get state(): StoreState {
    return this.current;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  private set(patch: Partial<StoreState>): void {
    if (patch.settings) this.timerShown = lastShown(this.timerShown, patch.settings.timerDisplay);
    this.current = { ...this.current, ...patch };
    for (const l of this.listeners) l();
  }

  // Reads the four lists together; one failure keeps every old value.
  async refresh(): Promise<void> {
    try {
      const [reminders, agenda, stats, categories] = await Promise.all([
        this.api.listReminders(),
        this.api.agendaToday(),
        this.api.stats(7),
        this.api.listCategories(),
      ]);
      this.set({ reminders, agenda, stats, categories });
    } catch (e) {
      this.toast(errorText(e), "error");
    }
  }

  // A burst of change events (an import, a reset) makes one refresh after it settles.
  dataChanged(): void {
    if (this.dataTimer !== null) this.timers.clearTimeout(this.dataTimer);
    this.dataTimer = this.timers.setTimeout(() => {
      this.dataTimer = null;
      void this.refresh();
    }, DATA_DEBOUNCE_MS);
  }

  settingsChanged(settings: Settings): void {
    this.set({ settings });
  }

  // Shows the change at once; the reply (or, on failure, the stored record) has the last word.
  async updateSettings(patch: Partial<Settings>): Promise<void> {
    const write = ++this.settingsWrite;
    const merged = { ...this.current.settings, ...patch };
    this.set({ settings: merged });
    try {
      const saved = await this.api.updateSettings(merged);
      if (write === this.settingsWrite) this.set({ settings: saved });
    } catch (e) {
      this.toast(errorText(e), "error");
      try {
        const stored = await this.api.getSettings();
        if (write === this.settingsWrite) this.set({ settings: stored });
      } catch {
        // The error is already on screen; the next settings event corrects the rest.
      }
    }
  }

  // Awaits a command; its failure becomes an error toast and the result `undefined`.
  async run<T>(call: Promise<T> | (() => Promise<T>), success?: string): Promise<T | undefined> {
    try {
      const value = await (typeof call === "function" ? call() : call);
      if (success) this.toast(success);
      return value;
    } catch (e) {
      this.toast(errorText(e), "error");
      return undefined;
    }
  }

  toast(text: string, tone: ToastTone = "info", action?: ToastAction): void {
    const toast: Toast = { id: this.nextToastId++, text, tone, action };
    this.set({ toasts: addToast(this.current.toasts, toast) });
    this.timers.setTimeout(() => this.dismissToast(toast.id), toastLifetime(toast));
  }

  dismissToast(id: number): void {
    if (this.current.toasts.some((t) => t.id === id)) this.set({ toasts: removeToast(this.current.toasts, id) });
  }

  setCategories(categories: Category[]): void {
    this.set({ categories });
  }

  setUpdate(update: UpdateStatus): void {
    this.set({ update });
  }

  go(route: Route): void {
    if (route !== this.current.route) this.set({ route });
  }

  setTypeFilter(typeFilter: TypeFilter): void {
    this.set({ typeFilter });
  }

  openEditor(req: EditorRequest): void {
    this.set({ editor: { ...req, serial: ++this.editorSerial } });
  }

  closeEditor(): void {
    if (this.current.editor) this.set({ editor: null });
  }

  // A new reminder from the top bar or Ctrl+N: of the filtered type on the Reminders screen.
  openNewReminder(): void {
    const { route, typeFilter } = this.current;
    this.openEditor(route === "reminders" && typeFilter !== "all" ? { categoryId: typeFilter } : {});
  }

  openSetup(open = true): void {
    this.set({ setupOpen: open });
  }

  requestTour(requested = true): void {
    this.set({ tourRequested: requested });
  }

  // A choice of the pause menu: the toast says what now holds.
  async pauseFor(length: PauseLength): Promise<void> {
    const settings = await this.run(this.api.pause(length));
    if (!settings) return;
    this.set({ settings });
    const until = settings.pausedUntil;
    this.toast(length === "resume" || until == null ? "Reminders resumed." : `Paused until ${timeOf(until)}.`);
  }

  // The Today notice's Resume button.
  async resumeReminders(): Promise<void> {
    const settings = await this.run(this.api.pause("resume"), "Reminders are back on.");
    if (settings) this.set({ settings });
  }

  // Rejects with the program's refusal: the editor shows it in the dialog, not as a toast.
  saveReminder(input: ReminderInput): Promise<Reminder> {
    return this.api.saveReminder(input);
  }

  // Deletes and offers Undo, which saves `again` (the reminder's fields as a new one).
  // Resolves to whether the delete went through.
  async deleteReminder(r: Reminder, again: ReminderInput): Promise<boolean> {
    if ((await this.run(this.api.deleteReminder(r.id))) === undefined) return false;
    this.toast(`Deleted “${r.title}”`, "info", {
      label: "Undo",
      run: async () => void (await this.run(this.api.saveReminder(again))),
    });
    return true;
  }

  // Turning one off offers Undo.
  async switchReminder(r: Reminder, enabled: boolean): Promise<void> {
    if (!(await this.run(this.api.setReminderEnabled(r.id, enabled)))) return;
    if (!enabled) {
      this.toast(`“${r.title}” is resting`, "info", {
        label: "Undo",
        run: async () => void (await this.run(this.api.setReminderEnabled(r.id, true))),
      });
    }
  }

  // Saves `copy` as a new reminder and offers to edit it.
  async duplicateReminder(r: Reminder, copy: ReminderInput): Promise<void> {
    const saved = await this.run(this.api.saveReminder(copy));
    if (saved) this.toast(`Made a copy of “${r.title}”`, "info", { label: "Edit", run: () => this.openEditor({ reminder: saved }) });
  }

  // The wizard's Finish: the switches it changed, then the hours. The lists are read at
  // once rather than at the event's refresh, as its toast speaks of them as they now are.
  async finishSetup(switches: { id: number; enabled: boolean }[], hours: Partial<Settings>): Promise<void> {
    for (const change of switches) await this.run(this.api.setReminderEnabled(change.id, change.enabled));
    await this.updateSettings(hours);
    await this.refresh();
  }

  previewReminder(id: number, success?: string): Promise<null | undefined> {
    return this.run(this.api.previewReminder(id), success);
  }

  previewCard(card: ArgsOf<"preview_notification">, success?: string): Promise<null | undefined> {
    return this.run(this.api.previewNotification(card), success);
  }

  previewSample(): Promise<null | undefined> {
    return this.previewCard(SAMPLE_CARD);
  }

  // Answers a card from the page, as its own button would.
  answerCard(key: string, action: CardAction, success: string): Promise<null | undefined> {
    return this.run(this.api.notifyAction(key, action), success);
  }

  // A reminder type added or changed, or deleted: the reply is the whole new list.
  async saveCategory(input: CategoryInput): Promise<boolean> {
    const list = await this.run(this.api.saveCategory(input), input.id == null ? "Type added" : "Type updated");
    if (list) this.set({ categories: list });
    return list !== undefined;
  }

  async deleteCategory(id: number): Promise<boolean> {
    const list = await this.run(this.api.deleteCategory(id), "Type deleted");
    if (list) this.set({ categories: list });
    return list !== undefined;
  }

  startFocus(phase: Exclude<FocusPhase, "idle">, minutes?: number, success?: string): Promise<FocusState | undefined> {
    return this.run(this.api.focusStart(phase, minutes), success);
  }

  pauseFocus(): Promise<FocusState | undefined> {
    return this.run(this.api.focusPause());
  }

  resumeFocus(): Promise<FocusState | undefined> {
    return this.run(this.api.focusResume());
  }

  resetFocus(): Promise<FocusState | undefined> {
    return this.run(this.api.focusReset());
  }

  openDndSetup(): Promise<null | undefined> {
    return this.run(this.api.dndOpenSetup());
  }

  async exportData(): Promise<void> {
    const path = await this.run(this.api.exportData());
    if (path !== undefined) this.toast(`Saved to ${path}`);
  }

  // Resolves to the number of reminders restored, or undefined when nothing changed.
  importData(json: string): Promise<number | undefined> {
    return this.run(this.api.importData(json));
  }

  clearHistory(): Promise<null | undefined> {
    return this.run(this.api.clearHistory(), "History cleared");
  }

  resetAll(): Promise<Settings | undefined> {
    return this.run(this.api.resetAll(), "Ilvane was reset");
  }

  readCrashNotes(): Promise<string> {
    return this.api.crashNotes();
  }

  async clearCrashNotes(): Promise<boolean> {
    return (await this.run(this.api.crashNotesClear())) !== undefined;
  }

  // Rejects with the program's refusal ("no-mail-app" among them): the caller decides what
  // to offer instead.
  contactDeveloper(via: "app" | "gmail" | "outlook"): Promise<null> {
    return this.api.contactDeveloper(via);
  }

  openSupport(): void {
    if (offline()) this.toast(SUPPORT_OFFLINE);
    else void this.run(this.api.openSupport());
  }

  hideMain(): void {
    void this.run(this.api.hideMain());
  }

  quit(): void {
    void this.run(this.api.quit());
  }

  // The update status at start. An update event that came while the question was out is
  // newer than its answer; without an answer there is simply nothing to offer.
  async readUpdateStatus(): Promise<void> {
    const before = this.current.update;
    try {
      const status = await this.api.updateStatus();
      if (this.current.update === before) this.set({ update: status });
    } catch {
      // Nothing to offer.
    }
  }

  async checkForUpdate(): Promise<void> {
    if (offline()) {
      const base = this.current.update;
      this.set({
        update: {
          state: "error",
          current: base?.current ?? this.current.boot.version,
          version: base?.version ?? null,
          notes: base?.notes ?? null,
          progress: null,
          error: OFFLINE_CHECK,
        },
      });
      return;
    }
    try {
      this.set({ update: await this.api.updateCheck() });
    } catch {
      // The status events carry what went wrong.
    }
  }

  // On success the program restarts; otherwise the toast says why it did not go ahead.
  async installUpdate(): Promise<void> {
    if (offline()) return this.toast(OFFLINE_INSTALL, "error");
    try {
      await this.api.updateInstall();
    } catch (e) {
      this.toast(textOr(e, INSTALL_FAILED), "error");
    }
  }

  categoryById(id: number | null | undefined): Category | undefined {
    return id == null ? undefined : this.current.categories.find((c) => c.id === id);
  }

  colorOf(r: { gradientId: string | null; categoryId: number | null }): string {
    return r.gradientId || this.categoryById(r.categoryId)?.gradientId || "lilac";
  }

  dispose(): void {
    if (this.dataTimer !== null) this.timers.clearTimeout(this.dataTimer);
    this.listeners.clear();
  }
}

export const StoreContext = createContext<MainStore | null>(null);

export function useStore(): MainStore {
  const store = useContext(StoreContext);
  if (!store) throw new Error("useStore outside the main frame");
  return store;
}

// The store's state, drawn again whenever it changes.
export function useStoreState(): StoreState {
  const store = useStore();
  const [state, setState] = useState(store.state);
  useEffect(() => {
    setState(store.state);
    return store.subscribe(() => setState(store.state));
  }, [store]);
  return state;
}
