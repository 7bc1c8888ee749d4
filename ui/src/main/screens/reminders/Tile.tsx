import { Eye, Moon, MoreHorizontal } from "lucide-preact";
import { relativeTime, timeOf } from "../../../shared/format";
import { Icon } from "../../../shared/Icons";
import { colorStyle } from "../../../shared/palette";
import type { Reminder } from "../../../shared/records";
import { Switch } from "../../../shared/widgets";
import type { ReminderActions } from "./use-actions";
import { isPastOnce } from "./partition";

export interface ReminderLook {
  colourOf: (r: Reminder) => string;
  iconOf: (r: Reminder) => string | null;
  summaryOf: (r: Reminder) => string;
}

export function MoonBadge() {
  return (
    <span class="moon-badge" role="img" aria-label="Rings during quiet hours" title="Rings during quiet hours">
      <Moon size={12} aria-hidden="true" />
    </span>
  );
}

export function footText(r: Reminder, nowSec: number): string {
  if (r.snoozedUntil != null) return `Snoozed · ${timeOf(r.snoozedUntil)}`;
  if (isPastOnce(r)) return "Done";
  if (!r.enabled) return "Off";
  // On, but with no time ahead (a window shorter than its gap, a date gone by): saying
  // "Off" beside a switch that is on would contradict it.
  return r.nextFireAt != null ? `${timeOf(r.nextFireAt)} · ${relativeTime(r.nextFireAt, nowSec)}` : "Not scheduled right now";
}

export function ReminderTile(props: { r: Reminder; look: ReminderLook; actions: ReminderActions; nowSec: number }) {
  const { r, look, actions } = props;
  const past = isPastOnce(r);
  return (
    <article
      class={`tile${!r.enabled || past ? " dim" : ""}`}
      style={colorStyle(look.colourOf(r))}
      onContextMenu={(e) => {
        e.preventDefault();
        void actions.menu(r, past);
      }}
    >
      <button type="button" class="tile-main" title="Edit" onClick={() => actions.edit(r, past)}>
        <Icon name={look.iconOf(r)} picture size={40} />
        <span class="tile-title">
          {r.ringInQuiet && <MoonBadge />}
          {r.title}
        </span>
        <span class="tile-summary">{look.summaryOf(r)}</span>
      </button>
      <div class="tile-tools">
        <button
          type="button"
          class="icon-btn"
          title="Show this reminder on screen now, to see how it looks"
          aria-label={`Preview ${r.title} on screen`}
          onClick={() => actions.preview(r)}
        >
          <Eye size={16} aria-hidden="true" />
        </button>
        <button type="button" class="icon-btn" aria-label={`More actions for ${r.title}`} aria-haspopup="menu" onClick={() => void actions.menu(r, past)}>
          <MoreHorizontal size={16} aria-hidden="true" />
        </button>
      </div>
      <div class="tile-foot">
        <span>{footText(r, props.nowSec)}</span>
        {!past && <Switch on={r.enabled} label={`${r.enabled ? "Turn off" : "Turn on"} ${r.title}`} onChange={(on) => void actions.setEnabled(r, on)} />}
      </div>
    </article>
  );
}
