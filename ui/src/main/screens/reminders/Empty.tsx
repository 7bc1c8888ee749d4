import { EmptyState } from "../../../shared/widgets";

type Props =
  | { kind: "search"; search: string; onClear: () => void }
  | { kind: "type"; typeName: string; onAdd: () => void }
  | { kind: "none-on"; onAdd: () => void; onChoose: () => void };

export function Empty(p: Props) {
  if (p.kind === "search") {
    return (
      <EmptyState
        picture="search-empty"
        heading="No matches"
        text={`Nothing matches “${p.search}”.`}
        action={
          <button type="button" class="w-button" onClick={p.onClear}>
            Clear Search
          </button>
        }
      />
    );
  }
  if (p.kind === "type") {
    return (
      <EmptyState
        picture="type-empty"
        heading={`No ${p.typeName} reminders yet`}
        text="Add one and it will show up here."
        action={
          <button type="button" class="w-button primary" onClick={p.onAdd}>
            Add Reminder
          </button>
        }
      />
    );
  }
  return (
    <EmptyState
      picture="none-on"
      heading="No reminders are on"
      text="Pick a few from the starter set, or make your own."
      action={
        <div class="btn-row">
          <button type="button" class="w-button primary" onClick={p.onAdd}>
            Add Reminder
          </button>
          <button type="button" class="w-button" onClick={p.onChoose}>
            Choose Reminders
          </button>
        </div>
      }
    />
  );
}
