// The update row: the running version, what the updater is doing and what can be done.
import type { UpdateStatus } from "../../../shared/records";
import { useStore } from "../../store";
import { Row } from "./Rows";
import { percent, updateControl, updateHint } from "./update-row";

export function UpdateRow(props: { status: UpdateStatus }) {
  const store = useStore();
  const { status } = props;
  const control = updateControl(status);
  return (
    <Row
      title={`Version ${status.current}`}
      hint={updateHint(status)}
      hintRole={status.state === "error" ? "alert" : undefined}
      control={() => {
        switch (control) {
          case "none":
            return null;
          case "progress": {
            const known = status.state === "downloading" && status.progress !== null;
            const value = known ? percent(status.progress!) : 100;
            return (
              <div
                class={`set-progress${known ? "" : " pulsing"}`}
                role="progressbar"
                aria-label="Update progress"
                aria-valuemin={0}
                aria-valuemax={100}
                aria-valuenow={known ? value : undefined}
              >
                <span style={{ width: `${value}%` }} />
              </div>
            );
          }
          case "install":
            return (
              <button type="button" class="w-button primary" onClick={() => void store.installUpdate()}>
                Update Now
              </button>
            );
          default:
            return (
              <button type="button" class="w-button" disabled={control === "checking"} onClick={() => void store.checkForUpdate()}>
                {control === "checking" ? "Checking…" : "Check for Updates"}
              </button>
            );
        }
      }}
    />
  );
}
