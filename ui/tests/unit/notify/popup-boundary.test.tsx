import { cleanup, fireEvent, render, screen, waitFor } from "@testing-library/preact";
import { afterEach, expect, it, vi } from "vitest";
import type { NotifyItem, NotifyState } from "../../../src/shared/api";

// A card whose full form fails to draw, as a formatter that throws would make it.
vi.mock("../../../src/shared/card/NotificationCard", () => ({
  NotificationCard: () => {
    throw new RangeError("Incorrect locale information provided");
  },
}));

const { Notify } = await import("../../../src/notify/Popup");

const item = (key: string, title: string): NotifyItem => ({
  key, kind: "reminder", historyId: 1, reminderId: 7, title, body: "", icon: "droplet", categoryName: "Hydration",
  gradientId: "sky", scheduledAt: 1_800_000_000, snoozeMinutes: 10, snoozeCount: 0, late: false,
  primary: { label: "Done", action: "done" }, canSnooze: true, canDismiss: true, nextAt: 1_800_200_000,
});

const state: NotifyState = {
  items: [item("h1", "Drink water"), item("h2", "Stretch")], item: null, waiting: 0, theme: "dark",
  soundEnabled: false, soundVolume: 0.5, snoozeOptions: [5, 10, 15, 20, 30, 45, 60, 120], gentleSnooze: true,
  position: "top-right",
};

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it("still draws every card's title and answers when the card itself fails", async () => {
  vi.spyOn(console, "error").mockImplementation(() => {});
  const invoke = vi.fn((command: string) => Promise.resolve(command === "notify_mounted" || command === "notify_current" ? state : null));
  vi.stubGlobal("ilvane", { invoke, listen: () => () => {}, unlisten: () => {} });
  render(<Notify />);

  const card = await screen.findByRole("article", { name: "Reminder: Drink water" });
  expect(screen.getByRole("article", { name: "Reminder: Stretch" })).toBeTruthy();
  expect(card.querySelector("h2")?.textContent).toBe("Drink water");
  expect(screen.getAllByRole("button", { name: "Snooze 10 min" })).toHaveLength(2);
  expect(screen.getByRole("button", { name: "Snooze all" })).toBeTruthy();

  fireEvent.click(screen.getAllByRole("button", { name: "Done" })[0]);
  await waitFor(() => expect(invoke).toHaveBeenCalledWith("notify_action", { key: "h2", action: "done" }));
});
