// The box every screen is drawn in: one width and one inset for all five, so the content
// keeps its place when the person moves between screens.
import type { ComponentChildren } from "preact";
import type { Route } from "../app-routes";

export function ScreenShell(props: { screen: Route; labelledBy?: string; label?: string; children?: ComponentChildren }) {
  return (
    <section class={`screen-shell ${props.screen}-screen`} aria-labelledby={props.labelledBy} aria-label={props.label}>
      {props.children}
    </section>
  );
}
