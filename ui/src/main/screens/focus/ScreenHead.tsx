// The two-line heading of the Focus, Progress and Settings screens: the screen's name,
// then what it says right now.
import "./head.css";

export function ScreenHead(props: { id: string; title: string; line: string; children?: preact.ComponentChildren }) {
  return (
    <header class="screen-head">
      <h1 id={props.id}>
        {props.title}
        <span class="screen-head-line">{props.line}</span>
      </h1>
      {props.children}
    </header>
  );
}
