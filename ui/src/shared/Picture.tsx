// A picture in one of its three presentations. Decorative: empty alternative text,
// not draggable, and nothing at all when the picture is missing.
import { type PictureName, pictureUrl } from "./pictures";

type PictureKind = "illustration" | "focus" | "icon";

const sizes: Record<Exclude<PictureKind, "icon">, [number, number]> = {
  illustration: [150, 120],
  focus: [64, 56],
};

export function Picture(props: { name: PictureName; kind?: PictureKind; size?: number; class?: string }) {
  const url = pictureUrl(props.name);
  if (!url) return null;
  const kind = props.kind ?? "icon";
  const [width, height] = kind === "icon" ? [props.size ?? 28, props.size ?? 28] : sizes[kind];
  return (
    <img
      class={`picture picture-${kind}${props.class ? ` ${props.class}` : ""}`}
      src={url}
      alt=""
      width={width}
      height={height}
      draggable={false}
      decoding="async"
    />
  );
}
