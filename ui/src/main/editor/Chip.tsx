import type { ComponentChildren } from "preact";

// A pressable choice of the editor's rows (types, days, gaps, snooze lengths).
export function Chip(props: {
  pressed: boolean;
  onClick: () => void;
  children: ComponentChildren;
  label?: string;
  title?: string;
  class?: string;
  style?: Record<string, string>;
}) {
  return (
    <button
      type="button"
      class={`ed-chip ${props.class ?? ""}`}
      aria-pressed={props.pressed}
      aria-label={props.label}
      title={props.title}
      style={props.style}
      onClick={props.onClick}
    >
      {props.children}
    </button>
  );
}
