import { Icon } from "../Icons";
import { colorStyle } from "../palette";

// A rounded square in a card colour holding a reminder's 3D icon.
export function Tile(props: { icon?: string | null; gradientId?: string | null; size?: number; class?: string }) {
  const size = props.size ?? 44;
  return (
    <span
      class={`w-tile ${props.class ?? ""}`}
      style={{ ...colorStyle(props.gradientId), width: `${size}px`, height: `${size}px` }}
      aria-hidden="true"
    >
      <Icon name={props.icon} picture size={Math.round(size * 0.64)} />
    </span>
  );
}
