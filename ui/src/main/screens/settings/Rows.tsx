// A section's building blocks: groups under a title, and rows of title, hint and control.
import type { ComponentChildren } from "preact";
import { useId } from "preact/hooks";

export function Group(props: { title: string; children: ComponentChildren }) {
  const id = useId();
  return (
    <section class="set-group" aria-labelledby={id}>
      <h3 id={id} class="set-group-title">
        {props.title}
      </h3>
      <div class="set-group-rows">{props.children}</div>
    </section>
  );
}

// `control` receives the id of the row's title, so a switch or group can be named by it.
export function Row(props: {
  title: string;
  hint?: ComponentChildren;
  hintRole?: "alert";
  class?: string;
  control?: (titleId: string) => ComponentChildren;
  children?: ComponentChildren;
}) {
  const id = useId();
  return (
    <div class={`set-row ${props.class ?? ""}`}>
      <div class="set-row-main">
        <div class="set-row-text">
          <div class="set-row-title" id={id}>
            {props.title}
          </div>
          {props.hint ? (
            <div class="set-row-hint" role={props.hintRole}>
              {props.hint}
            </div>
          ) : null}
        </div>
        {props.control ? <div class="set-row-control">{props.control(id)}</div> : null}
      </div>
      {props.children}
    </div>
  );
}
