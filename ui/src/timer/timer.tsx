import { render } from "preact";
import "../shared/tokens.css";
import "./timer.css";
import { Timer } from "./Pill";

render(<Timer />, document.getElementById("root")!);
