// The widgets every screen of the main page builds on.
import "./widgets.css";

export { EmptyState } from "./EmptyState";
export { Field } from "./Field";
export { Modal, type ModalProps } from "./Modal";
export { ProgressRing } from "./ProgressRing";
export { Segmented, type Segment } from "./Segmented";
export { Swatches } from "./Swatches";
export { Switch } from "./Switch";
export { Tile } from "./Tile";
export { TimeField } from "./TimeField";
