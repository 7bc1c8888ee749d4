// A small menu opened from a button (the pause menu, the settings' "Write with"): placed
// below it, or above when there is no room, kept inside the window. The first item takes
// focus once placed (a hidden item cannot take it); Up and Down move with wrap-around,
// Escape closes and returns focus to the button, Tab or a press outside closes.
import { useLayoutEffect, useRef, useState } from "preact/hooks";

export type MenuEntry = { label: string; hint?: string; class?: string; run: () => void } | "separator";

const GAP = 8;

export function Menu(props: { label: string; entries: MenuEntry[]; trigger: HTMLElement; onClose: () => void }) {
  const menu = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ top: number; left: number } | null>(null);

  const close = (refocus: boolean) => {
    props.onClose();
    if (refocus) props.trigger.focus();
  };

  useLayoutEffect(() => {
    const el = menu.current!;
    const t = props.trigger.getBoundingClientRect();
    const below = t.bottom + GAP + el.offsetHeight <= window.innerHeight;
    const top = below ? t.bottom + GAP : Math.max(GAP, t.top - GAP - el.offsetHeight);
    const left = Math.min(Math.max(GAP, t.right - el.offsetWidth), window.innerWidth - el.offsetWidth - GAP);
    setPlace({ top, left });
  }, [props.trigger]);

  const placed = place !== null;
  useLayoutEffect(() => {
    if (placed) menu.current!.querySelector<HTMLElement>("[role=menuitem]")?.focus();
  }, [placed]);

  useLayoutEffect(() => {
    const outside = (e: PointerEvent) => {
      const target = e.target as Node;
      if (!menu.current?.contains(target) && !props.trigger.contains(target)) close(false);
    };
    document.addEventListener("pointerdown", outside, true);
    return () => document.removeEventListener("pointerdown", outside, true);
    // Every opener's onClose only sets its own open flag to false, the same on every draw.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [props.trigger]);

  const onKeyDown = (e: KeyboardEvent) => {
    const items = [...menu.current!.querySelectorAll<HTMLElement>("[role=menuitem]")];
    const i = items.indexOf(document.activeElement as HTMLElement);
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      items[(i + (e.key === "ArrowDown" ? 1 : -1) + items.length) % items.length]?.focus();
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      close(true);
    } else if (e.key === "Tab") {
      close(false);
    }
  };

  return (
    <div
      ref={menu}
      class="pause-menu"
      role="menu"
      aria-label={props.label}
      style={place ? { top: `${place.top}px`, left: `${place.left}px` } : { visibility: "hidden" }}
      onKeyDown={onKeyDown}
    >
      <div class="pause-menu-heading" aria-hidden="true">
        {props.label}
      </div>
      {props.entries.map((entry, i) =>
        entry === "separator" ? (
          <div key={i} role="separator" class="pause-menu-sep" />
        ) : (
          <button
            key={entry.label}
            type="button"
            role="menuitem"
            tabIndex={-1}
            class={`pause-menu-item${entry.class ? ` ${entry.class}` : ""}`}
            onClick={() => {
              close(true);
              entry.run();
            }}
          >
            <span>{entry.label}</span>
            {entry.hint ? <span class="pause-menu-hint">{entry.hint}</span> : null}
          </button>
        ),
      )}
    </div>
  );
}
