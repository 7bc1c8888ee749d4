// The floating focus timer: a pill with the time left, a ring, and pause/stop.
import { GripVertical, Pause, Play, Square } from "lucide-preact";
import { useEffect, useState } from "preact/hooks";
import { type FocusState, invoke } from "../shared/api";
import { Boundary } from "../shared/Boundary";
import { events, listen } from "../shared/events";
import { countdown } from "../shared/format";
import { colorStyle } from "../shared/palette";
import { Picture } from "../shared/Picture";
import { useTheme } from "../shared/theme";
import { type TimerView, timerView } from "./view";

const tickMs = 250;
const ringRadius = 13.5;
const ringLength = 2 * Math.PI * ringRadius;

export function Timer() {
  const [state, setState] = useState<FocusState | null>(null);
  const [now, setNow] = useState(Date.now());

  useEffect(() => {
    const read = () => invoke("focus_get").then(setState, () => {});
    read();
    const stop = listen(events.focusChanged, read);
    const tick = setInterval(() => setNow(Date.now()), tickMs);
    return () => {
      clearInterval(tick);
      stop.then((s) => s());
    };
  }, []);

  useTheme("system");

  const view = timerView(state, now);
  // The stage stays, empty, while resting; the pill comes and goes on it.
  return (
    <div class="timer-stage">
      {view ? (
        <Boundary retry={state}>
          <Pill view={view} setState={setState} />
        </Boundary>
      ) : null}
    </div>
  );
}

function Pill({ view, setState }: { view: TimerView; setState: (s: FocusState) => void }) {

  const send = (command: "focus_pause" | "focus_resume" | "focus_reset") =>
    invoke(command).then(setState, () => {});

  // Pressing the pill, not one of its buttons, moves the window.
  const drag = (e: PointerEvent) => {
    if (e.button !== 0 || (e.target as Element).closest("button")) return;
    e.preventDefault();
    window.ilvane.startDrag().catch(() => {});
  };

  return (
    <main
      class={`timer-pill${view.running ? "" : " paused"}`}
      style={colorStyle(view.gradientId)}
      aria-label="Focus timer"
      title="Drag to move"
      onPointerDown={drag}
    >
      <h1 class="sr-only">{view.label} timer</h1>
      <GripVertical class="timer-grip" size={14} strokeWidth={2} aria-hidden="true" />
      <span class="timer-ring">
        <svg viewBox="0 0 32 32" width="32" height="32" aria-hidden="true">
          <circle class="timer-ring-track" cx="16" cy="16" r={ringRadius} />
          <circle
            class="timer-ring-arc"
            cx="16"
            cy="16"
            r={ringRadius}
            stroke-dasharray={ringLength}
            stroke-dashoffset={ringLength * (1 - Math.min(1, Math.max(0, view.progress)))}
          />
        </svg>
        <Picture name={view.picture} size={18} class="timer-ring-icon" />
      </span>
      <span class="timer-text">
        <span class="timer-time">{countdown(view.remainingMs)}</span>
        <span class="timer-label">{view.running ? view.label : "Paused"}</span>
      </span>
      {view.running ? (
        <button type="button" class="timer-button" aria-label="Pause" title="Pause" onClick={() => send("focus_pause")}>
          <Pause size={15} strokeWidth={2.4} aria-hidden="true" />
        </button>
      ) : (
        <button type="button" class="timer-button" aria-label="Resume" title="Resume" onClick={() => send("focus_resume")}>
          <Play size={15} strokeWidth={2.4} aria-hidden="true" />
        </button>
      )}
      <button
        type="button"
        class="timer-button timer-stop"
        aria-label="Stop session"
        title="Stop"
        onClick={() => send("focus_reset")}
      >
        <Square size={12} strokeWidth={2.6} aria-hidden="true" />
      </button>
    </main>
  );
}
