import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { afterEach, describe, expect, it, vi } from "vitest";
import * as api from "../../../src/shared/api";

// The names in the program's command table, read from its source so the two sides
// cannot drift apart.
function nativeCommands(): string[] {
  const source = readFileSync(resolve(import.meta.dirname, "../../../../src/commands/dispatch.cpp"), "utf8");
  const table = source.slice(source.indexOf("kCommands = {{"), source.indexOf("}};"));
  return [...table.matchAll(/\{"([a-z_]+)",/g)].map((m) => m[1]);
}

// Commands the pop-up page sends by name; no other page needs them.
const popupOnly = ["notify_current", "notify_mounted", "notify_layout"];

function withBridge() {
  const invoke = vi.fn((_command: string, _args?: Record<string, unknown>) => Promise.resolve(null));
  vi.stubGlobal("ilvane", { invoke, listen: vi.fn(), unlisten: vi.fn() });
  return invoke;
}

afterEach(() => vi.unstubAllGlobals());

describe("command wrappers", () => {
  it("cover the program's command table, one wrapper per command", async () => {
    const invoke = withBridge();
    const wrappers = Object.entries(api).filter(([name, value]) => typeof value === "function" && name !== "invoke");
    for (const [, wrapper] of wrappers) await (wrapper as (...a: unknown[]) => Promise<unknown>)(1, true);
    const sent = invoke.mock.calls.map((c) => c[0]);
    expect(new Set(sent).size).toBe(sent.length);
    expect([...sent, ...popupOnly].sort()).toEqual(nativeCommands().sort());
    expect(nativeCommands()).toHaveLength(46);
  });

  it.each([
    ["stats", () => api.stats(), "get_stats", { days: 7 }],
    ["recentHistory", () => api.recentHistory(), "recent_history", { limit: 30 }],
    ["snooze action", () => api.notifyAction("h4", "snooze", 15), "notify_action", { key: "h4", action: "snooze", minutes: 15 }],
    ["done action", () => api.notifyAction("h4", "done"), "notify_action", { key: "h4", action: "done" }],
    ["focus without minutes", () => api.focusStart("focus"), "focus_start", { phase: "focus" }],
    ["new category", () => api.saveCategory({ name: "Pets", icon: "dog", gradientId: "sand" }), "save_category",
      { input: { id: null, name: "Pets", icon: "dog", gradientId: "sand" } }],
    ["preview", () => api.previewNotification({ gradientId: "mint", title: "Water", icon: undefined }),
      "preview_notification", { gradientId: "mint", title: "Water" }],
    ["no arguments", () => api.bootstrap(), "bootstrap", {}],
  ])("%s sends its arguments", async (_name, call, command, args) => {
    const invoke = withBridge();
    await call();
    expect(invoke).toHaveBeenCalledWith(command, args);
  });

  it("reject with the program's text", async () => {
    vi.stubGlobal("ilvane", { invoke: () => Promise.reject(new Error("Reminder not found.")) });
    await expect(api.previewReminder(9)).rejects.toThrow("Reminder not found.");
  });
});
