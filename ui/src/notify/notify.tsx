import { render } from "preact";
import "../shared/tokens.css";
import "./notify.css";
import { Notify } from "./popup";

render(<Notify />, document.getElementById("root")!);
