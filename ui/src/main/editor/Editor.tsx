import { Modal } from "../../shared/widgets";
import { modeOf, type EditorRequest } from "./form";
import { useStore } from "../store";

const titles = { new: "New reminder", edit: "Edit reminder", reuse: "Use again" } as const;

export function Editor(props: { request: EditorRequest }) {
  const store = useStore();
  return (
    <Modal title={titles[modeOf(props.request)]} width={900} onClose={() => store.closeEditor()}>
      <div />
    </Modal>
  );
}
