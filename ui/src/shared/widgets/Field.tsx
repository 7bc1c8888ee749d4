import type { ComponentChildren } from "preact";

// A labelled control with an optional hint. The label names the control when `htmlFor`
// points at it; a group of controls passes `group` and is named by the label instead.
export function Field(props: {
  label: ComponentChildren;
  htmlFor?: string;
  hint?: ComponentChildren;
  group?: boolean;
  id?: string;
  class?: string;
  children: ComponentChildren;
}) {
  const labelId = props.id ?? (props.htmlFor ? `${props.htmlFor}-label` : undefined);
  return (
    <div class={`w-field ${props.class ?? ""}`} role={props.group ? "group" : undefined} aria-labelledby={props.group ? labelId : undefined}>
      {props.group ? (
        <div class="w-field-label" id={labelId}>
          {props.label}
        </div>
      ) : (
        <label class="w-field-label" id={labelId} for={props.htmlFor}>
          {props.label}
        </label>
      )}
      {props.children}
      {props.hint ? <div class="w-field-hint">{props.hint}</div> : null}
    </div>
  );
}
