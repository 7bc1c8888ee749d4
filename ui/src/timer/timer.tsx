import { render } from "preact";
import "./timer.css";

// The timer pill is not built yet: the page renders its empty frame.
function Timer() {
  return <section class="timer-pill" />;
}

render(<Timer />, document.getElementById("root")!);
