import type { ComponentChildren } from "preact";

export function ringOffset(value: number, circumference: number): number {
  const v = Number.isFinite(value) ? Math.min(1, Math.max(0, value)) : 0;
  return circumference * (1 - v);
}

// A ring whose arc, from the top, shows a share from 0 to 1.
export function ProgressRing(props: {
  value: number;
  size: number;
  stroke: number;
  label: string;
  colour?: string;
  children?: ComponentChildren;
}) {
  const r = (props.size - props.stroke) / 2;
  const c = 2 * Math.PI * r;
  return (
    <div class="w-ring" role="img" aria-label={props.label} style={{ width: `${props.size}px`, height: `${props.size}px` }}>
      <svg width={props.size} height={props.size} viewBox={`0 0 ${props.size} ${props.size}`} aria-hidden="true">
        <circle class="w-ring-track" cx={props.size / 2} cy={props.size / 2} r={r} stroke-width={props.stroke} fill="none" />
        <circle
          class="w-ring-arc"
          cx={props.size / 2}
          cy={props.size / 2}
          r={r}
          stroke-width={props.stroke}
          fill="none"
          stroke-linecap="round"
          stroke-dasharray={c}
          stroke-dashoffset={ringOffset(props.value, c)}
          transform={`rotate(-90 ${props.size / 2} ${props.size / 2})`}
          style={props.colour ? { stroke: props.colour } : undefined}
        />
      </svg>
      {props.children ? <div class="w-ring-inner">{props.children}</div> : null}
    </div>
  );
}
