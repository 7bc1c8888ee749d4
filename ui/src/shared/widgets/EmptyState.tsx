import type { ComponentChildren } from "preact";
import { Picture } from "../Picture";
import type { PictureName } from "../pictures";

// A calm placeholder for a list with nothing in it.
export function EmptyState(props: {
  picture?: PictureName;
  icon?: ComponentChildren;
  heading: string;
  text: string;
  action?: ComponentChildren;
}) {
  return (
    <div class="w-empty">
      {props.picture ? <Picture name={props.picture} kind="illustration" /> : props.icon}
      <h3 class="w-empty-heading">{props.heading}</h3>
      <p class="w-empty-text">{props.text}</p>
      {props.action}
    </div>
  );
}
