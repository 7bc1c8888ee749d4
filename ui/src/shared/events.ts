// The events the program sends to the pages, and subscribing to them.
import type { FocusState, Settings, UpdateStatus } from "./records";

export const events = {
  dataChanged: "kivra://data-changed",
  settingsChanged: "kivra://settings-changed",
  focusChanged: "kivra://focus-changed",
  dndFailed: "dnd-failed",
  // No native code sends it; the main page listens all the same.
  mainHidden: "kivra://main-hidden",
  update: "kivra://update",
  notifyChanged: "notify://changed",
} as const;

interface EventPayloads {
  "kivra://data-changed": null;
  "kivra://settings-changed": Settings;
  "kivra://focus-changed": FocusState;
  "dnd-failed": string;
  "kivra://main-hidden": null;
  "kivra://update": UpdateStatus;
  "notify://changed": null;
}

type EventName = keyof EventPayloads;

// Calls handler with each payload of that event from any sender; resolves to the
// function that stops it. Components call that function when they go away.
export function listen<E extends EventName>(
  event: E,
  handler: (payload: EventPayloads[E]) => void,
): Promise<() => void> {
  return Promise.resolve(window.ilvane.listen<EventPayloads[E]>(event, handler));
}
