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
import { createContext } from "preact";
import { useContext, useEffect, useState } from "preact/hooks";
import * as commands from "../shared/api";
import type { PauseLength } from "../shared/api";
import { errorText } from "../shared/errors";
import { timeOf } from "../shared/format";
import type { AgendaItem, Boot, Category, Reminder, Settings, Stats, UpdateStatus } from "../shared/records";
import type { Route, TypeFilter } from "./app-routes";
import type { EditorRequest } from "./editor/form";
import { addToast, removeToast, type Toast, type ToastAction, type ToastTone, toastLifetime } from "./store-toasts";
import { lastShown, type TimerDisplay } from "./store-timer-display";

export type StoreApi = Pick<
  typeof commands,
  "listReminders" | "agendaToday" | "stats" | "listCategories" | "getSettings" | "updateSettings" | "pause"
>;

export interface Timers {
  setTimeout(fn: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export interface StoreState {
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

export const DATA_DEBOUNCE_MS = 120;
export const REFRESH_EVERY_MS = 60_000;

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

  // A choice of the pause menu: the toast says what now holds, and the lists follow.
  async pauseFor(length: PauseLength): Promise<void> {
    const settings = await this.run(this.api.pause(length));
    if (!settings) return;
    this.set({ settings });
    const until = settings.pausedUntil;
    this.toast(length === "resume" || until == null ? "Reminders resumed." : `Paused until ${timeOf(until)}.`);
    await this.refresh();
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
