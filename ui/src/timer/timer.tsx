import { render } from "preact";
import "../shared/tokens.css";
import "./timer.css";
import { Timer } from "./pill";

render(<Timer />, document.getElementById("root")!);
