import { render } from "preact";
import "../shared/tokens.css";
import "../shared/widgets";
import "./main.css";
import { App } from "./app";

render(<App />, document.getElementById("root")!);
