// An on/off switch. Its press stays with it: a switch on a clickable row does not also
// press the row.
export function Switch(props: {
  on: boolean;
  onChange: (on: boolean) => void;
  label?: string;
  labelledBy?: string;
  disabled?: boolean;
  id?: string;
}) {
  return (
    <button
      type="button"
      role="switch"
      id={props.id}
      class="w-switch"
      aria-checked={props.on}
      aria-label={props.label}
      aria-labelledby={props.labelledBy}
      disabled={props.disabled}
      onClick={(e) => {
        e.stopPropagation();
        props.onChange(!props.on);
      }}
    >
      <span class="w-switch-knob" />
    </button>
  );
}
