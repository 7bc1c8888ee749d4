import { render } from "preact";
import "../shared/tokens.css";
import "../shared/widgets";
import "./main.css";
import { App } from "./App";

render(<App />, document.getElementById("root")!);
