// The paper both letters are written on: the logo, a line above the headline, the body,
// the sign-off and one button. Closing it any way folds it away.
import type { ComponentChildren } from "preact";
import { Modal } from "../../shared/widgets";
import { Logo } from "../frame/Logo";
import { useFoldAway } from "./use-fold-away";

export function LetterSheet(props: {
  eyebrow: string;
  headline: string;
  signOff: string;
  button: string;
  onDone: () => void;
  children: ComponentChildren;
}) {
  const close = useFoldAway(props.onDone);
  return (
    <Modal
      title="A message from Ilvane"
      width={460}
      class="fr-letter"
      onClose={close}
      footer={
        <button type="button" class="w-button primary fr-letter-button" onClick={close}>
          {props.button}
        </button>
      }
    >
      <div class="fr-letter-head">
        <Logo size={56} />
        <p class="fr-eyebrow">{props.eyebrow}</p>
        <h3 class="fr-headline">{props.headline}</h3>
      </div>
      {props.children}
      <p class="fr-signoff">
        {props.signOff}
        <span class="fr-signature">Ilvane</span>
      </p>
    </Modal>
  );
}
