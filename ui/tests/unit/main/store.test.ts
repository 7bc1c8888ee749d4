import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { MainStore, type StoreApi } from "../../../src/main/store";
import type { Boot, ReminderInput, Settings } from "../../../src/shared/records";
import { reminder } from "../support/records";

const settings = { theme: "light", defaultSnooze: 10, quietEnabled: false, pausedUntil: null } as unknown as Settings;
const boot: Boot = { settings, categories: [], platform: "linux", version: "1.1.0", dataDir: "/tmp/x" };

function fakeApi(overrides: Partial<Record<keyof StoreApi, (...a: never[]) => unknown>> = {}) {
  const calls: string[] = [];
  const ok = <T>(name: string, value: T) =>
    vi.fn(async (..._: unknown[]) => {
      calls.push(name);
      return value;
    });
  const api = {
    listReminders: ok("list_reminders", []),
    agendaToday: ok("agenda_today", []),
    stats: ok("get_stats", null),
    listCategories: ok("list_categories", []),
    getSettings: ok("get_settings", settings),
    updateSettings: vi.fn(async (s: Settings) => s),
    pause: ok("pause", settings),
    ...overrides,
  } as unknown as StoreApi;
  return { api, calls };
}

const timers = { setTimeout: (fn: () => void, ms: number) => setTimeout(fn, ms), clearTimeout: (h: unknown) => clearTimeout(h as number) };

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe("refresh", () => {
  it("a burst of data-changed events makes one refresh 120 ms after the last", async () => {
    const { api, calls } = fakeApi();
    const store = new MainStore(boot, "today", api, timers);
    for (let i = 0; i < 10; i++) {
      store.dataChanged();
      await vi.advanceTimersByTimeAsync(10);
    }
    expect(calls.filter((c) => c === "list_reminders")).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(119);
    expect(calls.filter((c) => c === "list_reminders")).toHaveLength(1);
    expect(calls.sort()).toEqual(["agenda_today", "get_stats", "list_categories", "list_reminders"]);
  });

  it("one failing read keeps every old value and shows the error", async () => {
    const { api } = fakeApi({ agendaToday: async () => Promise.reject(new Error("database is locked")) });
    const store = new MainStore(boot, "today", api, timers);
    store.setCategories([{ id: 1, name: "Old", icon: "bell", gradientId: "sky", builtin: false, sortOrder: 0 }]);
    await store.refresh();
    expect(store.state.categories.map((c) => c.name)).toEqual(["Old"]);
    expect(store.state.toasts.map((t) => [t.text, t.tone])).toEqual([["database is locked", "error"]]);
  });
});

describe("settings writes", () => {
  it("show the merged record at once and take the reply", async () => {
    let release!: (s: Settings) => void;
    const sent: Settings[] = [];
    const { api } = fakeApi({
      updateSettings: (s: Settings) => {
        sent.push(s);
        return new Promise<Settings>((r) => (release = () => r({ ...s, defaultSnooze: 15 })));
      },
    });
    const store = new MainStore(boot, "today", api, timers);
    const write = store.updateSettings({ theme: "dark" });
    expect(store.state.settings.theme).toBe("dark");
    expect(sent).toEqual([{ ...settings, theme: "dark" }]);
    release(settings);
    await write;
    expect(store.state.settings).toMatchObject({ theme: "dark", defaultSnooze: 15 });
  });

  it("on failure show the error and go back to the stored record", async () => {
    const { api } = fakeApi({ updateSettings: async () => Promise.reject("Quiet hours need a start and an end.") });
    const store = new MainStore(boot, "today", api, timers);
    await store.updateSettings({ theme: "dark" });
    expect(store.state.settings.theme).toBe("light");
    expect(store.state.toasts[0]).toMatchObject({ text: "Quiet hours need a start and an end.", tone: "error" });
  });

  it("an older reply does not overwrite a newer change", async () => {
    const pending: (() => void)[] = [];
    const { api } = fakeApi({ updateSettings: (s: Settings) => new Promise<Settings>((r) => pending.push(() => r(s))) });
    const store = new MainStore(boot, "today", api, timers);
    const first = store.updateSettings({ defaultSnooze: 5 });
    const second = store.updateSettings({ defaultSnooze: 30 });
    pending[1]();
    await second;
    pending[0]();
    await first;
    expect(store.state.settings.defaultSnooze).toBe(30);
  });
});

describe("run and toasts", () => {
  it("run returns the reply with its toast, or nothing with the error", async () => {
    const store = new MainStore(boot, "today", fakeApi().api, timers);
    expect(await store.run(Promise.resolve(42), "Done it")).toBe(42);
    expect(await store.run(() => Promise.reject({ odd: true }))).toBeUndefined();
    expect(store.state.toasts.map((t) => [t.text, t.tone])).toEqual([
      ["Done it", "info"],
      ["Ilvane couldn't finish that. Try again, and restart Ilvane if it keeps happening.", "error"],
    ]);
  });

  it("keeps three toasts at most, the oldest leaving first", () => {
    const store = new MainStore(boot, "today", fakeApi().api, timers);
    for (const text of ["one", "two", "three", "four"]) store.toast(text);
    expect(store.state.toasts.map((t) => t.text)).toEqual(["two", "three", "four"]);
  });

  it.each([
    ["info", undefined, 2800],
    ["error", undefined, 5200],
    ["info", { label: "Undo", run: () => {} }, 6500],
  ] as const)("a %s toast with action %j lives %i ms", async (tone, action, ms) => {
    const store = new MainStore(boot, "today", fakeApi().api, timers);
    store.toast("hello", tone, action);
    await vi.advanceTimersByTimeAsync(ms - 1);
    expect(store.state.toasts).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(store.state.toasts).toHaveLength(0);
  });
});

describe("opening a new reminder", () => {
  it.each([
    ["today", 3, {}],
    ["reminders", "all", {}],
    ["reminders", 3, { categoryId: 3 }],
  ] as const)("on %s filtered to %s", (route, filter, request) => {
    const store = new MainStore(boot, route, fakeApi().api, timers);
    store.setTypeFilter(filter);
    store.openNewReminder();
    const { serial, ...rest } = store.state.editor!;
    expect(rest).toEqual(request);
    expect(serial).toBeGreaterThan(0);
  });
});

describe("actions", () => {
  const r = reminder(7, { title: "Stretch" });
  const again = { ...r, id: null } as unknown as ReminderInput;

  // Every command a change sends, and never a list read: the lists follow the program's
  // data-changed event alone.
  function actionApi() {
    const { api, calls } = fakeApi();
    const sent = (name: string, value: unknown = null) =>
      vi.fn(async (...args: unknown[]) => {
        calls.push(args.length ? `${name} ${JSON.stringify(args)}` : name);
        return value;
      });
    Object.assign(api, {
      deleteReminder: sent("delete_reminder"),
      saveReminder: sent("save_reminder", r),
      setReminderEnabled: sent("set_reminder_enabled", r),
      saveCategory: sent("save_category", [{ id: 3, name: "Body" }]),
      deleteCategory: sent("delete_category", []),
      clearHistory: sent("clear_history"),
      importData: sent("import_data", 4),
      exportData: sent("export_data", "/home/me/Downloads/ilvane.json"),
      openSupport: sent("open_support"),
      pause: sent("pause", { ...settings, pausedUntil: null }),
    });
    return { api, calls };
  }

  it.each([
    ["delete with Undo", (s: MainStore) => s.deleteReminder(r, again), ["delete_reminder [7]"], ["Deleted “Stretch”", "Undo"], ["save_reminder [" + JSON.stringify(again) + "]"]],
    ["turn off with Undo", (s: MainStore) => s.switchReminder(r, false), ["set_reminder_enabled [7,false]"], ["“Stretch” is resting", "Undo"], ["set_reminder_enabled [7,true]"]],
    ["turn on", (s: MainStore) => s.switchReminder(r, true), ["set_reminder_enabled [7,true]"], null, []],
    ["duplicate", (s: MainStore) => s.duplicateReminder(r, again), ["save_reminder [" + JSON.stringify(again) + "]"], ["Made a copy of “Stretch”", "Edit"], []],
    ["delete a type", (s: MainStore) => s.deleteCategory(3), ["delete_category [3]"], ["Type deleted", undefined], []],
    ["clear history", (s: MainStore) => s.clearHistory(), ["clear_history"], ["History cleared", undefined], []],
    ["import", (s: MainStore) => s.importData("{}"), ['import_data ["{}"]'], null, []],
    ["export", (s: MainStore) => s.exportData(), ["export_data"], ["Saved to /home/me/Downloads/ilvane.json", undefined], []],
    ["resume", (s: MainStore) => s.resumeReminders(), ['pause ["resume"]'], ["Reminders are back on.", undefined], []],
    ["pause", (s: MainStore) => s.pauseFor("resume"), ['pause ["resume"]'], ["Reminders resumed.", undefined], []],
  ] as const)("%s sends its command, says so, and reads no list", async (_, act, sends, toast, undoSends) => {
    const { api, calls } = actionApi();
    const store = new MainStore(boot, "reminders", api, timers);
    await act(store);
    expect(calls).toEqual(sends);
    const shown = store.state.toasts.map((t) => [t.text, t.action?.label]);
    expect(shown).toEqual(toast ? [toast] : []);
    calls.length = 0;
    await store.state.toasts[0]?.action?.run();
    expect(calls).toEqual(undoSends);
    if (toast?.[1] === "Edit") expect(store.state.editor?.reminder).toEqual(r);
  });

  it("a type's new list replaces the old one at once", async () => {
    const store = new MainStore(boot, "reminders", actionApi().api, timers);
    expect(await store.saveCategory({ id: null, name: "Body", icon: "sparkles", gradientId: "lilac" })).toBe(true);
    expect(store.state.categories.map((c) => c.name)).toEqual(["Body"]);
    expect(store.state.toasts.map((t) => t.text)).toEqual(["Type added"]);
  });

  it("a refused delete offers no Undo", async () => {
    const { api } = actionApi();
    Object.assign(api, { deleteReminder: async () => Promise.reject(new Error("That reminder is gone.")) });
    const store = new MainStore(boot, "reminders", api, timers);
    expect(await store.deleteReminder(r, again)).toBe(false);
    expect(store.state.toasts.map((t) => [t.text, t.tone, t.action])).toEqual([["That reminder is gone.", "error", undefined]]);
  });

  it.each([
    [false, [], ["Connect to the internet to open the support page."]],
    [true, ["open_support"], []],
  ])("the support page with the computer online: %s", async (online, sends, toasts) => {
    vi.stubGlobal("navigator", { onLine: online });
    try {
      const { api, calls } = actionApi();
      const store = new MainStore(boot, "today", api, timers);
      store.openSupport();
      await vi.advanceTimersByTimeAsync(0);
      expect(calls).toEqual(sends);
      expect(store.state.toasts.map((t) => t.text)).toEqual(toasts);
    } finally {
      vi.unstubAllGlobals();
    }
  });
});
