// The card of one reminder: drawn by the pop-up, and live in the editor as a preview.
import { Check, ChevronDown, ChevronLeft, X } from "lucide-preact";
import { useState } from "preact/hooks";
import { chipLabel } from "../format";
import { Icon } from "../Icons";
import { colorStyle } from "../palette";
import { snoozeOffer } from "./snooze";
import "./card.css";

export type CardActionChoice =
  | { action: "primary" }
  | { action: "dismiss" }
  | { action: "snooze"; minutes: number }
  | { action: "off" };

export interface NotificationCardProps {
  title: string;
  body?: string;
  icon?: string | null;
  gradientId?: string | null;
  categoryName?: string | null;
  timeLabel?: string;
  waiting?: number;
  canDismiss?: boolean;
  primaryLabel?: string | null;
  canSnooze?: boolean;
  snoozeMinutes?: number;
  snoozeOptions?: readonly number[];
  gentle?: boolean;
  canTurnOff?: boolean;
  nextLabel?: string | null;
  onAction?: (choice: CardActionChoice) => void;
  // The editor's live preview: no role, and a lighter shadow.
  preview?: boolean;
  class?: string;
}

export function NotificationCard(p: NotificationCardProps) {
  const [menu, setMenu] = useState(false);
  const offer = snoozeOffer(p.gentle ?? false, p.snoozeMinutes ?? 10, p.snoozeOptions ?? []);
  const send = (choice: CardActionChoice) => {
    setMenu(false);
    p.onAction?.(choice);
  };
  const waiting = p.waiting ?? 0;
  const hasFoot = Boolean(p.nextLabel) || Boolean(p.canTurnOff);

  return (
    <div
      class={`ncard${p.preview ? " ncard-preview" : ""}${menu ? " ncard-menu" : ""}${p.class ? ` ${p.class}` : ""}`}
      style={colorStyle(p.gradientId)}
      role={p.preview ? undefined : "article"}
      aria-label={p.preview ? undefined : `Reminder: ${p.title}`}
    >
      <div class="ncard-top">
        <span class="ncard-bubble">
          <Icon name={p.icon} picture size={28} class="ncard-icon" />
        </span>
        <span class="ncard-meta">
          {p.categoryName ? <span class="ncard-category">{p.categoryName}</span> : null}
          {p.timeLabel ? <span class="ncard-time">{p.timeLabel}</span> : null}
        </span>
        {waiting > 0 ? (
          <span class="ncard-waiting" title={`${waiting} more after this one`}>
            +{waiting}
          </span>
        ) : null}
        {p.canDismiss !== false ? (
          <button type="button" class="ncard-close" aria-label="Skip this time" title="Skip this time" onClick={() => send({ action: "dismiss" })}>
            <X size={16} strokeWidth={2.2} aria-hidden="true" />
          </button>
        ) : null}
      </div>

      <h2 class="ncard-title">{p.title}</h2>
      {p.body ? <p class="ncard-body">{p.body}</p> : null}

      {menu ? (
        <div class="ncard-snooze">
          <div class="ncard-snooze-head">
            <button type="button" class="ncard-back" aria-label="Back" onClick={() => setMenu(false)}>
              <ChevronLeft size={18} strokeWidth={2.2} aria-hidden="true" />
            </button>
            <h3 class="ncard-snooze-title">Remind me again in…</h3>
          </div>
          <div class="ncard-chips" role="group" aria-label="Snooze for">
            {offer.chips.map((m) => (
              <button
                type="button"
                key={m}
                class="ncard-chip"
                aria-pressed={m === offer.pressed}
                onClick={() => send({ action: "snooze", minutes: m })}
              >
                {chipLabel(m)}
              </button>
            ))}
          </div>
          {hasFoot ? (
            <div class="ncard-foot">
              {p.nextLabel ? <span class="ncard-next">{p.nextLabel}</span> : <span />}
              {p.canTurnOff ? (
                <button type="button" class="ncard-off" onClick={() => send({ action: "off" })}>
                  Turn off this reminder
                </button>
              ) : null}
            </div>
          ) : null}
        </div>
      ) : p.primaryLabel || p.canSnooze ? (
        <div class="ncard-actions">
          {p.primaryLabel ? (
            <button type="button" class="ncard-primary" onClick={() => send({ action: "primary" })}>
              <Check size={17} strokeWidth={2.4} aria-hidden="true" />
              <span>{p.primaryLabel}</span>
            </button>
          ) : null}
          {p.canSnooze ? (
            <span class="ncard-split">
              <button type="button" class="ncard-snooze-main" onClick={() => send({ action: "snooze", minutes: offer.minutes })}>
                {offer.label}
              </button>
              <button
                type="button"
                class="ncard-snooze-more"
                aria-label="Choose how long to snooze"
                title="Choose how long to snooze"
                aria-haspopup="true"
                onClick={() => setMenu(true)}
              >
                <ChevronDown size={16} strokeWidth={2.2} aria-hidden="true" />
              </button>
            </span>
          ) : null}
        </div>
      ) : null}
    </div>
  );
}
