// The pause menu, shared by the top bar, Today's notice and the Schedule settings. Open it
// next to the button that opened it:
//   {open && <PauseMenu trigger={buttonRef.current!} onClose={() => setOpen(false)} />}
import type { PauseLength } from "../../shared/api";
import { timeOfText } from "../../shared/format";
import { useStore, useStoreState } from "../store";
import { Menu, type MenuEntry } from "./Menu";

export function PauseMenu(props: { trigger: HTMLElement; onClose: () => void }) {
  const store = useStore();
  const { settings } = useStoreState();
  const paused = settings.pausedUntil != null && settings.pausedUntil * 1000 > Date.now();
  const tomorrowHint = timeOfText(settings.workingEnabled ? settings.workingStart : "08:00");
  const choose = (length: PauseLength) => () => void store.pauseFor(length);

  const entries: MenuEntry[] = [
    { label: "30 Minutes", run: choose("30") },
    { label: "1 Hour", run: choose("60") },
    { label: "2 Hours", run: choose("120") },
    { label: "Until Tomorrow", hint: tomorrowHint, run: choose("tomorrow") },
  ];
  if (paused) entries.push("separator", { label: "Resume", class: "resume", run: choose("resume") });

  return <Menu label="Pause reminders for" entries={entries} trigger={props.trigger} onClose={props.onClose} />;
}
