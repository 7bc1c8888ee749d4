import type { ComponentChildren } from "preact";

export interface Segment<T extends string> {
  value: T;
  label: string;
  icon?: ComponentChildren;
}

// A row of buttons of which one is current.
export function Segmented<T extends string>(props: {
  label: string;
  value: T;
  options: readonly Segment<T>[];
  onChange: (value: T) => void;
  class?: string;
}) {
  return (
    <div role="group" aria-label={props.label} class={`w-segmented ${props.class ?? ""}`}>
      {props.options.map((o) => (
        <button
          type="button"
          key={o.value}
          class="w-segment"
          aria-pressed={o.value === props.value}
          onClick={() => props.onChange(o.value)}
        >
          {o.icon}
          <span>{o.label}</span>
        </button>
      ))}
    </div>
  );
}
