// The welcome letter of a first start. However it is closed, it folds away first.
import { Bell, Mail, Timer } from "lucide-preact";
import { Modal } from "../../shared/widgets";
import { Logo } from "../frame/logo";
import { useFoldAway } from "./use-fold-away";

const points = [
  { icon: Bell, tone: "sky", title: "Gentle reminders", text: "Water, stretches, breaks and the little things you'd rather not forget." },
  { icon: Timer, tone: "mint", title: "Focus when you need it", text: "A timer that stays on top of every app, with breaks built in." },
  { icon: Mail, tone: "rose", title: "Letters along the way", text: "Every so often I'll leave you a note like this one. Watch for the envelope under my logo." },
];

export function Welcome(props: { onDone: () => void }) {
  const close = useFoldAway(props.onDone);
  return (
    <Modal
      title="A message from Ilvane"
      width={460}
      class="fr-letter"
      onClose={close}
      footer={
        <button type="button" class="w-button primary fr-letter-button" onClick={close}>
          Let's Begin
        </button>
      }
    >
      <div class="fr-letter-head">
        <Logo size={56} />
        <p class="fr-eyebrow">Welcome</p>
        <h3 class="fr-headline">Hi, I'm Ilvane</h3>
      </div>
      <p class="fr-note">
        I'm here to help you look after yourself while you work. I'll stay quietly in the background and tap you on the
        shoulder when it matters.
      </p>
      <ul class="fr-points">
        {points.map((p) => (
          <li key={p.title} class={`fr-point tone-${p.tone}`}>
            <span class="fr-point-icon" aria-hidden="true">
              <p.icon size={18} strokeWidth={2} />
            </span>
            <span>
              <strong>{p.title}</strong>
              <span class="fr-point-text">{p.text}</span>
            </span>
          </li>
        ))}
      </ul>
      <p class="fr-signoff">
        Glad you're here,
        <span class="fr-signature">Ilvane</span>
      </p>
    </Modal>
  );
}
