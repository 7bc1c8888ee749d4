import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { afterEach, describe, expect, it, vi } from "vitest";
import { type CardActionChoice, NotificationCard, type NotificationCardProps } from "../../../src/shared/card/NotificationCard";
import { snoozeOffer } from "../../../src/shared/card/snooze";

afterEach(cleanup);

const options = [5, 10, 15, 20, 30, 45, 60, 120];

function card(props: Partial<NotificationCardProps> = {}) {
  const onAction = vi.fn<(c: CardActionChoice) => void>();
  render(
    <NotificationCard
      title="Drink water"
      body="A glass now"
      categoryName="Hydration"
      timeLabel="just now"
      primaryLabel="Done"
      canSnooze
      snoozeMinutes={10}
      snoozeOptions={options}
      canTurnOff
      nextLabel="Next at 11:00 AM"
      onAction={onAction}
      {...props}
    />,
  );
  return onAction;
}

const chips = () =>
  screen.getByRole("group", { name: "Snooze for" }).querySelectorAll("button");

describe("snooze offer", () => {
  it.each([
    [false, 10, "Snooze 10 min", 10, options],
    [false, 90, "Snooze 1 h 30", 90, options],
    [true, 10, "Remind me in 2 min", 2, [2, 5]],
  ])("gentle %s, %i min: %s", (gentle, minutes, label, sends, list) => {
    const offer = snoozeOffer(gentle, minutes, options);
    expect(offer).toMatchObject({ label, minutes: sends, chips: list });
  });
});

describe("notification card", () => {
  it("is labelled by its title and sends its actions", () => {
    const onAction = card();
    expect(screen.getByRole("article", { name: "Reminder: Drink water" })).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "Done" }));
    fireEvent.click(screen.getByRole("button", { name: "Snooze 10 min" }));
    fireEvent.click(screen.getByRole("button", { name: "Skip this time" }));
    expect(onAction.mock.calls.map((c) => c[0])).toEqual([
      { action: "primary" },
      { action: "snooze", minutes: 10 },
      { action: "dismiss" },
    ]);
  });

  it("opens the snooze menu with the chosen length pressed, and closes it on an action", () => {
    const onAction = card({ snoozeMinutes: 15 });
    fireEvent.click(screen.getByRole("button", { name: "Choose how long to snooze" }));
    expect(screen.getByRole("heading", { name: "Remind me again in…" })).toBeTruthy();
    expect([...chips()].map((b) => b.textContent)).toEqual(["5 min", "10 min", "15 min", "20 min", "30 min", "45 min", "1 h", "2 h"]);
    expect([...chips()].filter((b) => b.getAttribute("aria-pressed") === "true").map((b) => b.textContent)).toEqual(["15 min"]);
    expect(screen.getByText("Next at 11:00 AM")).toBeTruthy();
    fireEvent.click(screen.getByRole("button", { name: "45 min" }));
    expect(onAction).toHaveBeenLastCalledWith({ action: "snooze", minutes: 45 });
    expect(screen.queryByRole("group", { name: "Snooze for" })).toBeNull();
  });

  it("offers only 2 and 5 minutes when gentle, the main part snoozing for 2", () => {
    const onAction = card({ gentle: true });
    fireEvent.click(screen.getByRole("button", { name: "Remind me in 2 min" }));
    expect(onAction).toHaveBeenLastCalledWith({ action: "snooze", minutes: 2 });
    fireEvent.click(screen.getByRole("button", { name: "Choose how long to snooze" }));
    expect([...chips()].map((b) => [b.textContent, b.getAttribute("aria-pressed")])).toEqual([
      ["2 min", "true"],
      ["5 min", "false"],
    ]);
  });

  it("turns the reminder off from the menu, and goes back without acting", () => {
    const onAction = card();
    fireEvent.click(screen.getByRole("button", { name: "Choose how long to snooze" }));
    fireEvent.click(screen.getByRole("button", { name: "Back" }));
    expect(onAction).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole("button", { name: "Choose how long to snooze" }));
    fireEvent.click(screen.getByRole("button", { name: "Turn off this reminder" }));
    expect(onAction).toHaveBeenLastCalledWith({ action: "off" });
  });

  it.each([
    ["no dismiss", { canDismiss: false }, () => screen.queryByRole("button", { name: "Skip this time" }) === null],
    ["no snooze", { canSnooze: false }, () => screen.queryByRole("button", { name: "Choose how long to snooze" }) === null],
    ["waiting cards", { waiting: 3 }, () => screen.getByText("+3").title === "3 more after this one"],
    ["nothing waiting", { waiting: 0 }, () => screen.queryByText(/^\+/) === null],
    ["a preview", { preview: true }, () => screen.queryByRole("article") === null],
  ])("%s", (_name, props, holds) => {
    card(props);
    expect(holds()).toBe(true);
  });

  it("leaves out the foot row without a next label or a way to turn off", () => {
    card({ nextLabel: null, canTurnOff: false });
    fireEvent.click(screen.getByRole("button", { name: "Choose how long to snooze" }));
    expect(document.querySelector(".ncard-foot")).toBeNull();
  });
});
