// The update row of Settings, for every state the update status can be in.
import type { UpdateStatus } from "../../../shared/records";
import { updatePercent as percent } from "../../frame/update";

export { percent };

export function updateHint(status: UpdateStatus): string {
  switch (status.state) {
    case "off":
      // A system-installed copy says who updates it instead.
      return status.error ?? "Updates turn on in the published version of Ilvane.";
    case "checking":
      return "Checking for updates…";
    case "none":
      return "You're on the latest version.";
    case "available":
      return status.notes ? `Ilvane ${status.version} is ready. ${status.notes}` : `Ilvane ${status.version} is ready.`;
    case "downloading":
      return status.progress === null
        ? `Downloading Ilvane ${status.version}…`
        : `Downloading Ilvane ${status.version}: ${percent(status.progress)}%`;
    case "installing":
      return "Installing. Ilvane will restart in a moment.";
    case "error":
      return status.error ?? "";
    default:
      return "Ilvane checks for updates on its own.";
  }
}


type UpdateControl = "none" | "progress" | "install" | "check" | "checking";

export function updateControl(status: UpdateStatus): UpdateControl {
  switch (status.state) {
    case "off":
      return "none";
    case "downloading":
    case "installing":
      return "progress";
    case "available":
      return "install";
    case "error":
      return status.version ? "install" : "check";
    case "checking":
      return "checking";
    default:
      return "check";
  }
}
