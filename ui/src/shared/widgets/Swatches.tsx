import { Check } from "lucide-preact";
import { palette, swatch } from "../palette";

// The twelve card colours as one radio group; an older gradient name selects its colour.
export function Swatches(props: { label: string; value: string | null; onChange: (id: string) => void }) {
  const selected = swatch(props.value).id;
  const move = (e: KeyboardEvent, index: number) => {
    const step = e.key === "ArrowRight" || e.key === "ArrowDown" ? 1 : e.key === "ArrowLeft" || e.key === "ArrowUp" ? -1 : 0;
    if (!step) return;
    e.preventDefault();
    const next = palette[(index + step + palette.length) % palette.length];
    props.onChange(next.id);
    const group = (e.currentTarget as HTMLElement).parentElement;
    (group?.querySelector(`[data-id="${next.id}"]`) as HTMLElement | null)?.focus();
  };
  return (
    <div role="radiogroup" aria-label={props.label} class="w-swatches">
      {palette.map((s, i) => (
        <button
          type="button"
          role="radio"
          key={s.id}
          data-id={s.id}
          class="w-swatch"
          aria-checked={s.id === selected}
          aria-label={s.name}
          title={s.name}
          tabIndex={s.id === selected ? 0 : -1}
          style={{ "--c-bg": s.bg, "--c-mid": s.mid, "--c-ink": s.ink }}
          onClick={() => props.onChange(s.id)}
          onKeyDown={(e) => move(e, i)}
        >
          {s.id === selected ? <Check size={14} strokeWidth={3} aria-hidden="true" /> : null}
        </button>
      ))}
    </div>
  );
}
