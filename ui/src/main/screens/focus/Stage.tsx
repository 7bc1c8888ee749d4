// The timer itself: session type or badge, the ring, the cycle, the controls and today's
// focus so far.
import { Pause, Play, RotateCcw } from "lucide-preact";
import { useEffect, useState } from "preact/hooks";
import { countdown } from "../../../shared/format";
import { Picture } from "../../../shared/Picture";
import type { FocusState, Settings, Stats } from "../../../shared/records";
import { ProgressRing, Segmented } from "../../../shared/widgets";
import { useStore } from "../../store";
import { cycle } from "./cycle";
import { focusPicture, lineSentences, offeredType, phases, type SessionType, typeMinutes } from "./phases";
import { customMinutes, progress, remainingMs } from "./timer";
import { todayLine } from "./today-line";
import { useTicking } from "./use-focus";

export function Stage(props: {
  state: FocusState;
  onState: (s: FocusState) => void;
  settings: Settings;
  stats: Stats | null;
}) {
  const store = useStore();
  const { state, settings } = props;
  const idle = state.phase === "idle";
  const [type, setType] = useState<SessionType>(offeredType(state));
  const [custom, setCustom] = useState("");
  const now = useTicking(state.running);

  // Resting, the choice follows what the timer offers next (after a focus, the break).
  // Only then: another state while resting (a settings change) must not undo the person's pick.
  useEffect(() => {
    if (idle) setType(offeredType(state));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [idle, state.nextPhase]);

  const minutes = customMinutes(custom) ?? typeMinutes(type, settings);
  const remaining = remainingMs(state, now, minutes);
  const shown = phases[state.phase];
  const tone = shown.tone;
  const time = countdown(remaining);
  const c = cycle(state.completedInCycle, settings.longBreakEvery, state.phase);

  const send = async (step: Promise<FocusState | undefined>) => {
    const next = await step;
    if (next) props.onState(next);
  };

  return (
    <section class={`focus-stage tone-${tone}${idle ? " idle" : state.running ? " running" : " paused"}`} aria-label="Timer">
      <div class="focus-stage-top">
        {idle ? (
          <Segmented
            label="Session type"
            value={type}
            options={[
              { value: "focus", label: `Focus ${settings.focusMinutes}` },
              { value: "short_break", label: `Short ${settings.shortBreakMinutes}` },
              { value: "long_break", label: `Long ${settings.longBreakMinutes}` },
            ]}
            onChange={(t) => {
              setType(t);
              setCustom("");
            }}
          />
        ) : (
          <span class="focus-badge">
            <span class={`focus-badge-dot${state.running ? "" : " paused"}`} aria-hidden="true" />
            {shown.label}
            {state.running ? "" : " · Paused"}
          </span>
        )}
      </div>

      <ProgressRing value={progress(state, remaining)} size={260} stroke={14} label={`${shown.label}: ${time} left`}>
        <Picture name={focusPicture(state)} kind="focus" class="focus-ring-picture" />
        <span class="focus-time">{time}</span>
        <span class="focus-line">
          {lineSentences(shown.line).map((s) => (
            <span key={s}>{s}</span>
          ))}
        </span>
      </ProgressRing>

      <div class="focus-cycle">
        <span class="focus-dots" aria-hidden="true">
          {c.dots.map((d, i) => (
            <span key={i} class={`focus-dot ${d}`} />
          ))}
        </span>
        <span class="focus-cycle-line">{c.line}</span>
      </div>

      <div class="focus-controls">
        {idle ? (
          <>
            <label class="focus-custom">
              <span class="sr-only">Custom duration in minutes</span>
              <input
                type="number"
                class="w-input"
                min={1}
                max={240}
                inputMode="numeric"
                placeholder={String(typeMinutes(type, settings))}
                value={custom}
                onInput={(e) => setCustom(e.currentTarget.value)}
              />
              <span class="focus-custom-unit" aria-hidden="true">
                min
              </span>
            </label>
            <button type="button" class="w-button primary focus-main" onClick={() => send(store.startFocus(type, customMinutes(custom)))}>
              <Play size={16} fill="currentColor" aria-hidden="true" />
              Start
            </button>
          </>
        ) : (
          <>
            <button type="button" class="w-button focus-reset" aria-label="Reset timer" title="Reset timer" onClick={() => send(store.resetFocus())}>
              <RotateCcw size={18} aria-hidden="true" />
            </button>
            {state.running ? (
              <button type="button" class="w-button primary focus-main" onClick={() => send(store.pauseFocus())}>
                <Pause size={16} fill="currentColor" aria-hidden="true" />
                Pause
              </button>
            ) : (
              <button type="button" class="w-button primary focus-main" onClick={() => send(store.resumeFocus())}>
                <Play size={16} fill="currentColor" aria-hidden="true" />
                Resume
              </button>
            )}
          </>
        )}
      </div>

      {props.stats ? <p class="focus-today">{todayLine(props.stats)}</p> : null}
      <p class="focus-note">The timer keeps going when you close this window. A card pops up when a session ends.</p>
    </section>
  );
}
