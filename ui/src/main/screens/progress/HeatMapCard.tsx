import type { HistoryEntry, StatsDay } from "../../../shared/records";
import { heatMap } from "./heatmap";

export function HeatMapCard(props: { history: HistoryEntry[]; days: StatsDay[] }) {
  const map = heatMap(props.history, props.days);
  return (
    <section class="progress-card progress-heat" aria-labelledby="heat-title">
      <h2 id="heat-title">When you take care of yourself</h2>
      <p class="progress-sub">Reminders marked done, by time of day</p>
      {/* Focusable, so the week's summary can be reached from the keyboard like the rest of the screen. */}
      <div class="heat" role="img" aria-label={map.label} tabIndex={0}>
        <span />
        {map.columns.map((c, i) => (
          <span key={i} class={`heat-col${i === map.columns.length - 1 ? " today" : ""}`}>
            {c}
          </span>
        ))}
        {map.rows.map((row) => [
          <span key={row.label} class="heat-row">
            {row.label}
          </span>,
          ...row.cells.map((cell, i) => <span key={`${row.label}-${i}`} class={`heat-cell s${cell.shade}`} title={cell.title ?? undefined} />),
        ])}
      </div>
      <div class="heat-legend" aria-hidden="true">
        <span>Less</span>
        {[0, 1, 2, 3, 4].map((s) => (
          <span key={s} class={`heat-cell s${s}`} />
        ))}
        <span>More</span>
      </div>
    </section>
  );
}
