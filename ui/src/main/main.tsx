import { render } from "preact";
import "../shared/tokens.css";
import "./main.css";

// The screens are not built yet: the page shows its empty frame.
function App() {
  return <main class="app-frame" />;
}

render(<App />, document.getElementById("root")!);
