import { Coffee, Target } from "lucide-preact";
import { Picture } from "../../../shared/Picture";

interface Props {
  focusMinutes: number;
  breakMinutes: number;
  onStart: (phase: "focus" | "short_break") => void;
}

export function FocusCard({ focusMinutes, breakMinutes, onStart }: Props) {
  return (
    <section class="today-card focus-card" aria-labelledby="today-focus">
      <Picture name="focus-ready" kind="focus" />
      <h2 id="today-focus">Need a reset?</h2>
      <p class="sub">Focus or take five</p>
      <div class="btn-row">
        <button type="button" class="w-button primary" onClick={() => onStart("focus")}>
          <Target size={16} aria-hidden="true" />
          {`Focus ${focusMinutes}m`}
        </button>
        <button type="button" class="w-button ghost" onClick={() => onStart("short_break")}>
          <Coffee size={16} aria-hidden="true" />
          {`Break ${breakMinutes}m`}
        </button>
      </div>
    </section>
  );
}
