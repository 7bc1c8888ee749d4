import { Check, Clock, Eye, Pencil, Plus, X } from "lucide-preact";
import { duration, relativeTime, timeOf } from "../../../shared/format";
import { Icon } from "../../../shared/Icons";
import { colorStyle } from "../../../shared/palette";
import { Picture } from "../../../shared/Picture";
import type { AgendaItem, NotifyItem, Reminder } from "../../../shared/records";
import { onScreenTag, pauseTag, pickNextCard } from "./next-card";
import { splitClock } from "./strip";

export type CardAnswer = "primary" | "snooze" | "dismiss";

interface Props {
  onScreen: { item: NotifyItem; visible: number } | null;
  reminders: Reminder[];
  agenda: AgendaItem[];
  pausedUntil: number | null;
  nowSec: number;
  colourOf: (r: Reminder) => string;
  iconOf: (r: Reminder) => string | null;
  onAnswer: (item: NotifyItem, answer: CardAnswer) => void;
  onPreview: (r: Reminder) => void;
  onEdit: (r: Reminder) => void;
  onNew: () => void;
}

export function NextCard(p: Props) {
  const card = pickNextCard(p.onScreen != null, p.reminders, p.agenda);

  if (card.kind === "on-screen" && p.onScreen) {
    const { item, visible } = p.onScreen;
    const own = p.reminders.find((r) => r.id === item.reminderId);
    return (
      <section class="today-card next-card" style={colorStyle(own ? p.colourOf(own) : item.gradientId)} aria-label="On your screen now">
        <span class="next-tag">
          <Icon name={item.icon} picture size={28} />
          {onScreenTag(visible)}
        </span>
        <h3>{item.title}</h3>
        {item.body && <p class="body">{item.body}</p>}
        <div class="btn-row">
          <button type="button" class="w-button colour" onClick={() => p.onAnswer(item, "primary")}>
            <Check size={16} aria-hidden="true" />
            {item.primary?.label ?? "Done"}
          </button>
          {item.canSnooze && (
            <button type="button" class="w-button soft" onClick={() => p.onAnswer(item, "snooze")}>
              <Clock size={16} aria-hidden="true" />
              {`Snooze ${item.snoozeMinutes}m`}
            </button>
          )}
          {item.canDismiss && (
            <button type="button" class="w-button soft" onClick={() => p.onAnswer(item, "dismiss")}>
              <X size={16} aria-hidden="true" />
              Skip
            </button>
          )}
        </div>
      </section>
    );
  }

  if (card.kind === "next") {
    const r = card.reminder;
    const at = r.nextFireAt as number;
    const [clock, period] = splitClock(timeOf(at));
    const held = pauseTag(r, p.pausedUntil, p.nowSec);
    return (
      <section class="today-card next-card" style={colorStyle(p.colourOf(r))} aria-label="Up next">
        <span class="next-tag">
          <Icon name={p.iconOf(r)} picture size={28} />
          {held ?? `Up next · ${relativeTime(at, p.nowSec)}`}
        </span>
        <div class="next-time">
          {clock}
          {period && <small>{period}</small>}
        </div>
        <h3>{r.title}</h3>
        {r.recurrenceType === "interval" && <p class="body">{`Repeats every ${duration(r.intervalMinutes ?? 60)}`}</p>}
        <div class="btn-row">
          <button type="button" class="w-button colour" onClick={() => p.onPreview(r)}>
            <Eye size={16} aria-hidden="true" />
            Preview
          </button>
          <button type="button" class="w-button soft" onClick={() => p.onEdit(r)}>
            <Pencil size={16} aria-hidden="true" />
            Edit
          </button>
        </div>
      </section>
    );
  }

  const allDone = card.kind === "nothing" && card.allDone;
  return (
    <section class="today-card next-card plain" aria-label="Up next">
      <span class="next-tag">Up next</span>
      <div class="next-empty">
        <Picture name={allDone ? "all-done" : "nothing-scheduled"} kind="illustration" />
        <h3>{allDone ? "All done for today" : "Nothing scheduled"}</h3>
        <p>{allDone ? "Every reminder today is taken care of. Lovely work." : "Enjoy the quiet, or add something worth remembering."}</p>
      </div>
      <div class="btn-row">
        <button type="button" class="w-button primary" onClick={p.onNew}>
          <Plus size={16} aria-hidden="true" />
          New Reminder
        </button>
      </div>
    </section>
  );
}
