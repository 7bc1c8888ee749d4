import { Lightbulb } from "lucide-preact";
import { useState } from "preact/hooks";
import { TIPS, tipIndex } from "./tips";

export function TipCard({ now }: { now: Date }) {
  // Steps taken with "Next Tip" on top of the day's tip.
  const [step, setStep] = useState(0);
  const tip = TIPS[(tipIndex(now) + step) % TIPS.length];
  return (
    <section class="today-card tip-card" aria-labelledby="today-tip">
      <h2 id="today-tip" class="tip-label">
        <Lightbulb size={16} aria-hidden="true" />
        Tip
      </h2>
      <p aria-live="polite">{tip}</p>
      <div class="btn-row">
        <button type="button" class="w-button ghost" onClick={() => setStep((n) => n + 1)}>
          Next Tip
        </button>
      </div>
    </section>
  );
}
