import { Timer } from "lucide-preact";
import type { Stats, StatsDay } from "../../../shared/records";
import { ProgressRing } from "../../../shared/widgets";
import { focusWeekLine, showedUpDots, todayRing } from "./week";

export function StatCards(props: { stats: Stats; days: StatsDay[]; showedUp: number }) {
  const ring = todayRing(props.stats);
  return (
    <div class="progress-stats">
      <section class="progress-card progress-stat" aria-labelledby="stat-today">
        <ProgressRing value={ring.value} size={72} stroke={8} label={ring.label}>
          <span class="progress-ring-number">{props.stats.todayDone}</span>
        </ProgressRing>
        <div>
          <h2 id="stat-today">Today</h2>
          <p class="progress-stat-value">{ring.line}</p>
        </div>
      </section>

      <section class="progress-card progress-stat column" aria-labelledby="stat-days">
        <div class="progress-stat-head">
          <h2 id="stat-days">Days you showed up</h2>
          <p class="progress-stat-value">{props.showedUp} of 7</p>
        </div>
        <div class="progress-days">
          {showedUpDots(props.days).map((d, i) => (
            <span key={i} class={`progress-day${d.done ? " done" : ""}`} title={d.title}>
              {d.letter}
            </span>
          ))}
        </div>
      </section>

      <section class="progress-card progress-stat" aria-labelledby="stat-focus">
        <span class="progress-stat-icon" aria-hidden="true">
          <Timer size={26} strokeWidth={1.9} />
        </span>
        <div>
          <h2 id="stat-focus">Focus this week</h2>
          <p class="progress-stat-value">{focusWeekLine(props.stats)}</p>
        </div>
      </section>
    </div>
  );
}
