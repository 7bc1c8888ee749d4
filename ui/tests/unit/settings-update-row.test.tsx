import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { UpdateRow } from "../../src/main/screens/settings/UpdateRow";
import { MainStore, StoreContext } from "../../src/main/store";
import type { Boot, Settings, UpdateStatus } from "../../src/shared/records";

const boot: Boot = { settings: { theme: "light" } as Settings, categories: [], platform: "linux", version: "1.1.0", dataDir: "/tmp/x" };
const invoke = vi.fn();

beforeEach(() => {
  invoke.mockReset();
  Object.defineProperty(window, "ilvane", { value: { invoke, listen: () => () => {} }, configurable: true });
});
afterEach(cleanup);

function row(fields: Partial<UpdateStatus>) {
  const store = new MainStore(boot, "settings");
  const status: UpdateStatus = { state: "idle", current: "1.1.0", version: null, notes: null, progress: null, error: null, ...fields };
  render(
    <StoreContext.Provider value={store}>
      <UpdateRow status={status} />
    </StoreContext.Provider>,
  );
  return store;
}

const buttons = () => screen.queryAllByRole("button").map((b) => `${b.textContent}${(b as HTMLButtonElement).disabled ? " (disabled)" : ""}`);
const bar = () => screen.queryByRole("progressbar", { name: "Update progress" });

describe("update row", () => {
  it.each([
    [{ state: "off" as const }, [], null],
    [{ state: "idle" as const }, ["Check for Updates"], null],
    [{ state: "none" as const }, ["Check for Updates"], null],
    [{ state: "checking" as const }, ["Checking… (disabled)"], null],
    [{ state: "available" as const, version: "1.2.0" }, ["Update Now"], null],
    [{ state: "downloading" as const, version: "1.2.0", progress: 0.4 }, [], "40"],
    [{ state: "downloading" as const, version: "1.2.0" }, [], "pulsing"],
    [{ state: "installing" as const, version: "1.2.0", progress: 1 }, [], "pulsing"],
    [{ state: "error" as const, error: "The download failed.", version: "1.2.0" }, ["Update Now"], null],
    [{ state: "error" as const, error: "You're offline. Connect to the internet and try again." }, ["Check for Updates"], null],
  ])("%j", (status, controls, progress) => {
    row(status);
    expect(screen.getByText("Version 1.1.0")).toBeTruthy();
    expect(buttons()).toEqual(controls);
    if (progress === null) expect(bar()).toBeNull();
    else if (progress === "pulsing") {
      expect(bar()!.getAttribute("aria-valuenow")).toBeNull();
      expect(bar()!.classList.contains("pulsing")).toBe(true);
    } else expect(bar()!.getAttribute("aria-valuenow")).toBe(progress);
  });

  it("announces an error as an alert", () => {
    row({ state: "error", error: "The update didn't finish. Try again in a moment." });
    expect(screen.getByRole("alert").textContent).toBe("The update didn't finish. Try again in a moment.");
  });

  it("checks, and takes the check's reply as the new status", async () => {
    const reply: UpdateStatus = { state: "none", current: "1.1.0", version: null, notes: null, progress: null, error: null };
    invoke.mockResolvedValue(reply);
    const store = row({ state: "idle" });
    fireEvent.click(screen.getByRole("button", { name: "Check for Updates" }));
    await vi.waitFor(() => expect(store.state.update).toEqual(reply));
    expect(invoke).toHaveBeenCalledWith("update_check", {});
  });

  it("installs, and shows the installer's refusal as an error toast", async () => {
    invoke.mockRejectedValue(new Error("The download could not be verified."));
    const store = row({ state: "available", version: "1.2.0" });
    fireEvent.click(screen.getByRole("button", { name: "Update Now" }));
    await vi.waitFor(() => expect(store.state.toasts.map((t) => [t.text, t.tone])).toEqual([["The download could not be verified.", "error"]]));
    expect(invoke).toHaveBeenCalledWith("update_install", {});
  });
});
