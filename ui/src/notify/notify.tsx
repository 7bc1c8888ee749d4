import { render } from "preact";
import "./notify.css";

// The card stack is not built yet: the page renders its empty stack.
function Notify() {
  return <section class="card-stack" />;
}

render(<Notify />, document.getElementById("root")!);
