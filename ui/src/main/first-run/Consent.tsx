// The one question about anonymous usage counts. It must be answered: nothing else
// closes it.
import { ShieldCheck } from "lucide-preact";
import type { Settings } from "../../shared/records";
import { Modal } from "../../shared/widgets";

export function Consent(props: { onChoose: (choice: Settings["usageChoice"]) => void }) {
  return (
    <Modal
      title="Help make Ilvane better"
      subtitle="Choose one to continue. You can change this any time in Settings."
      width={480}
      required
      class="fr-consent"
      icon={
        <span class="fr-consent-icon">
          <ShieldCheck size={22} strokeWidth={2} aria-hidden="true" />
        </span>
      }
      footer={
        <>
          <button type="button" class="w-button fr-grow" onClick={() => props.onChoose("off")}>
            Don’t Allow
          </button>
          <button type="button" class="w-button primary fr-grow" onClick={() => props.onChoose("on")}>
            Allow
          </button>
        </>
      }
    >
      <p class="fr-consent-text">
        Allow Ilvane to send anonymous counts, such as that a reminder was marked done or a focus session finished, with
        the app version, your system and country, and a random number used only for counting. It shows us what to
        improve.
      </p>
      <p class="fr-consent-text fr-consent-never">
        It never sends what you type, your reminders, your name or your files. If you don’t allow it, one note saying so
        is sent, with no number, and nothing after that.
      </p>
    </Modal>
  );
}
