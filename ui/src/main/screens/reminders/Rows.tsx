import type { ComponentChildren } from "preact";
import { Trash2 } from "lucide-preact";
import { useState } from "preact/hooks";
import { shortDate, timeOf } from "../../../shared/format";
import { Picture } from "../../../shared/Picture";
import type { Reminder } from "../../../shared/records";
import { Switch, Tile } from "../../../shared/widgets";
import { PAST_SHOWN } from "./partition";
import { MoonBadge, type ReminderLook } from "./Tile";
import type { ReminderActions } from "./use-actions";

interface Props {
  look: ReminderLook;
  actions: ReminderActions;
}

interface ListProps extends Props {
  items: Reminder[];
}

// One reminder as a row that opens the editor (in reuse mode for past ones), with its
// own controls after it.
function Row(props: Props & { r: Reminder; reuse: boolean; line: string; children: ComponentChildren }) {
  const { r, look, actions, reuse } = props;
  return (
    <div
      class="row"
      onContextMenu={(e) => {
        e.preventDefault();
        void actions.menu(r, reuse);
      }}
    >
      <button type="button" class="row-main" title={reuse ? "Use again" : undefined} onClick={() => actions.edit(r, reuse)}>
        <Tile icon={look.iconOf(r)} gradientId={look.colourOf(r)} size={40} />
        <span class="row-text">
          <strong>
            {r.ringInQuiet && <MoonBadge />}
            {r.title}
          </strong>
          <span>{props.line}</span>
        </span>
      </button>
      {props.children}
    </div>
  );
}

function Section(props: { id: string; title: string; sub: string; count: number; children: ComponentChildren }) {
  return (
    <section class="rem-section" aria-labelledby={props.id}>
      <div class="section-head">
        <h2 id={props.id}>{props.title}</h2>
        <span class="sub">{props.sub}</span>
        <span class="count">{props.count}</span>
      </div>
      {props.children}
    </section>
  );
}

export function RestingRows({ items, look, actions }: ListProps) {
  if (items.length === 0) return null;
  return (
    <Section id="rem-resting" title="Resting" sub="Turned off. Switch one on to bring it back." count={items.length}>
      <div class="rows">
        {items.map((r) => (
          <Row key={r.id} r={r} look={look} actions={actions} reuse={false} line={look.summaryOf(r)}>
            <Switch on={false} label={`Turn on ${r.title}`} onChange={() => void actions.setEnabled(r, true)} />
          </Row>
        ))}
      </div>
    </Section>
  );
}

export function PastRows({ items, look, actions }: ListProps) {
  const [all, setAll] = useState(false);
  if (items.length === 0) return null;
  const shown = all ? items : items.slice(0, PAST_SHOWN);
  return (
    <Section id="rem-past" title="Past one-time reminders" sub="Use one again with a new date and time." count={items.length}>
      <div class="rows">
        {shown.map((r) => (
          <Row
            key={r.id}
            r={r}
            look={look}
            actions={actions}
            reuse
            line={r.lastFiredAt != null ? `Last on ${shortDate(r.lastFiredAt)}, ${timeOf(r.lastFiredAt)}` : "Done"}
          >
            <button type="button" class="w-button use-again" onClick={() => actions.edit(r, true)}>
              <Picture name="status-use-again" size={20} />
              Use Again
            </button>
            <button type="button" class="icon-btn" aria-label={`Delete ${r.title}`} onClick={() => void actions.remove(r)}>
              <Trash2 size={16} aria-hidden="true" />
            </button>
          </Row>
        ))}
      </div>
      {items.length > PAST_SHOWN && (
        <button type="button" class="w-button ghost show-more" onClick={() => setAll(!all)}>
          {all ? "Show fewer" : `Show all ${items.length}`}
        </button>
      )}
    </Section>
  );
}
