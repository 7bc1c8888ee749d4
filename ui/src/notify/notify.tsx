import { render } from "preact";
import "../shared/tokens.css";
import "./notify.css";
import { Notify } from "./Popup";

render(<Notify />, document.getElementById("root")!);
