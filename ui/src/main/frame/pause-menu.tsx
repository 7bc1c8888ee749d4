// The pause menu, shared by the top bar, Today's notice and the Schedule settings. Open it
// next to the button that opened it:
//   {open && <PauseMenu trigger={buttonRef.current!} onClose={() => setOpen(false)} />}
import { useLayoutEffect, useRef, useState } from "preact/hooks";
import type { PauseLength } from "../../shared/api";
import { timeOfText } from "../../shared/format";
import { useStore, useStoreState } from "../store";

const GAP = 8;

export function PauseMenu(props: { trigger: HTMLElement; onClose: () => void }) {
  const store = useStore();
  const { settings } = useStoreState();
  const menu = useRef<HTMLDivElement>(null);
  const [place, setPlace] = useState<{ top: number; left: number } | null>(null);
  const paused = settings.pausedUntil != null && settings.pausedUntil * 1000 > Date.now();
  const tomorrowHint = timeOfText(settings.workingEnabled ? settings.workingStart : "08:00");

  const items: { length: PauseLength; label: string; hint?: string }[] = [
    { length: "30", label: "30 Minutes" },
    { length: "60", label: "1 Hour" },
    { length: "120", label: "2 Hours" },
    { length: "tomorrow", label: "Until Tomorrow", hint: tomorrowHint },
  ];

  const close = (refocus: boolean) => {
    props.onClose();
    if (refocus) props.trigger.focus();
  };

  // Below the trigger when it fits, else above; kept inside the window.
  useLayoutEffect(() => {
    const el = menu.current!;
    const t = props.trigger.getBoundingClientRect();
    const h = el.offsetHeight;
    const w = el.offsetWidth;
    const below = t.bottom + GAP + h <= window.innerHeight;
    const top = below ? t.bottom + GAP : Math.max(GAP, t.top - GAP - h);
    const left = Math.min(Math.max(GAP, t.right - w), window.innerWidth - w - GAP);
    setPlace({ top, left });
  }, [props.trigger]);

  // Focus waits until the menu is placed: a hidden item cannot take it.
  useLayoutEffect(() => {
    if (place) menu.current!.querySelector<HTMLElement>("[role=menuitem]")?.focus();
  }, [place !== null]);

  useLayoutEffect(() => {
    const outside = (e: PointerEvent) => {
      const target = e.target as Node;
      if (!menu.current?.contains(target) && !props.trigger.contains(target)) close(false);
    };
    document.addEventListener("pointerdown", outside, true);
    return () => document.removeEventListener("pointerdown", outside, true);
  }, [props.trigger]);

  const onKeyDown = (e: KeyboardEvent) => {
    const entries = [...menu.current!.querySelectorAll<HTMLElement>("[role=menuitem]")];
    const i = entries.indexOf(document.activeElement as HTMLElement);
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      const step = e.key === "ArrowDown" ? 1 : -1;
      entries[(i + step + entries.length) % entries.length]?.focus();
    } else if (e.key === "Escape") {
      e.preventDefault();
      e.stopPropagation();
      close(true);
    } else if (e.key === "Tab") {
      close(false);
    }
  };

  const choose = (length: PauseLength) => {
    close(true);
    void store.pauseFor(length);
  };

  return (
    <div
      ref={menu}
      class="pause-menu"
      role="menu"
      aria-label="Pause reminders for"
      style={place ? { top: `${place.top}px`, left: `${place.left}px` } : { visibility: "hidden" }}
      onKeyDown={onKeyDown}
    >
      <div class="pause-menu-heading" aria-hidden="true">
        Pause reminders for
      </div>
      {items.map((it) => (
        <button type="button" role="menuitem" tabIndex={-1} class="pause-menu-item" key={it.length} onClick={() => choose(it.length)}>
          <span>{it.label}</span>
          {it.hint ? <span class="pause-menu-hint">{it.hint}</span> : null}
        </button>
      ))}
      {paused ? (
        <>
          <div role="separator" class="pause-menu-sep" />
          <button type="button" role="menuitem" tabIndex={-1} class="pause-menu-item resume" onClick={() => choose("resume")}>
            Resume
          </button>
        </>
      ) : null}
    </div>
  );
}
