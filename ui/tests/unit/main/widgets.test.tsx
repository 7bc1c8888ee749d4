import { cleanup, fireEvent, render, screen } from "@testing-library/preact";
import { useState } from "preact/hooks";
import { afterEach, describe, expect, it, vi } from "vitest";
import { wrapTarget } from "../../../src/shared/widgets/focus";
import { Modal, ProgressRing, Swatches, Switch } from "../../../src/shared/widgets";
import { ringOffset } from "../../../src/shared/widgets/ProgressRing";

afterEach(cleanup);

describe("switch", () => {
  it("toggles without pressing what lies behind it", () => {
    const row = vi.fn();
    const change = vi.fn();
    render(
      <div onClick={row}>
        <Switch on={false} onChange={change} label="Sound" />
      </div>,
    );
    const sw = screen.getByRole("switch", { name: "Sound" });
    expect(sw.getAttribute("aria-checked")).toBe("false");
    fireEvent.click(sw);
    expect(change).toHaveBeenCalledWith(true);
    expect(row).not.toHaveBeenCalled();
  });
});

describe("swatches", () => {
  it.each([
    ["cosmic-blue", "Periwinkle"],
    ["mint", "Mint"],
    ["no-such-colour", "Lilac"],
    [null, "Lilac"],
  ])("%s selects %s", (value, name) => {
    render(<Swatches label="Card colour" value={value} onChange={() => {}} />);
    const checked = screen.getAllByRole("radio").filter((r) => r.getAttribute("aria-checked") === "true");
    expect(checked.map((r) => r.getAttribute("aria-label"))).toEqual([name]);
  });
});

describe("progress ring", () => {
  it.each([
    [0.25, 75],
    [-1, 100],
    [2, 0],
    [Number.NaN, 100],
  ])("value %s leaves %s of 100 undrawn", (value, offset) => {
    expect(ringOffset(value, 100)).toBeCloseTo(offset);
  });

  it("is labelled", () => {
    render(<ProgressRing value={0.5} size={80} stroke={8} label="Half done" />);
    expect(screen.getByRole("img", { name: "Half done" })).toBeTruthy();
  });
});

describe("focus wrap", () => {
  const items = ["a", "b", "c"].map((id) => Object.assign(document.createElement("button"), { id }));
  it.each([
    ["c", false, "a"],
    ["a", true, "c"],
    ["b", false, null],
    ["b", true, null],
    [null, false, "a"],
    [null, true, "c"],
  ])("from %s (back %s) goes to %s", (from, back, to) => {
    const active = items.find((i) => i.id === from) ?? document.body;
    expect(wrapTarget(items, active, back)?.id ?? null).toBe(to);
  });
});

describe("modal", () => {
  function Host(props: { required?: boolean }) {
    const [open, setOpen] = useState(true);
    return (
      <>
        <button>opener</button>
        {open ? (
          <Modal title="Pick one" required={props.required} onClose={() => setOpen(false)}>
            <input aria-label="first" />
          </Modal>
        ) : null}
      </>
    );
  }

  it("labels itself by its title, focuses its first control and closes on Escape", () => {
    render(<Host />);
    const dialog = screen.getByRole("dialog", { name: "Pick one" });
    expect(dialog.getAttribute("aria-modal")).toBe("true");
    expect(document.activeElement?.getAttribute("aria-label")).toBe("first");
    fireEvent.keyDown(dialog, { key: "Escape" });
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("closes on the close button and on the backdrop", () => {
    render(<Host />);
    fireEvent.click(screen.getByRole("button", { name: "Close" }));
    expect(screen.queryByRole("dialog")).toBeNull();
    cleanup();
    render(<Host />);
    fireEvent.mouseDown(screen.getByRole("dialog").parentElement!);
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("when required, offers no close and ignores Escape and the backdrop", () => {
    render(<Host required />);
    const dialog = screen.getByRole("dialog", { name: "Pick one" });
    expect(document.activeElement).toBe(dialog);
    expect(screen.queryByRole("button", { name: "Close" })).toBeNull();
    fireEvent.keyDown(dialog, { key: "Escape" });
    fireEvent.mouseDown(dialog.parentElement!);
    expect(screen.getByRole("dialog")).toBeTruthy();
  });
});
