// The welcome letter of a first start.
import { Bell, Mail, Timer } from "lucide-preact";
import { colorStyle } from "../../shared/palette";
import { LetterSheet } from "./LetterSheet";

const points = [
  { icon: Bell, tone: "sky", title: "Gentle reminders", text: "Water, stretches, breaks and the little things you'd rather not forget." },
  { icon: Timer, tone: "mint", title: "Focus when you need it", text: "A timer that stays on top of every app, with breaks built in." },
  { icon: Mail, tone: "rose", title: "Letters along the way", text: "Every so often I'll leave you a note like this one. Watch for the envelope under my logo." },
];

export function Welcome(props: { onDone: () => void }) {
  return (
    <LetterSheet eyebrow="Welcome" headline="Hi, I'm Ilvane" signOff="Glad you're here," button="Let's Begin" onDone={props.onDone}>
      <p class="fr-note">
        I'm here to help you look after yourself while you work. I'll stay quietly in the background and tap you on the
        shoulder when it matters.
      </p>
      <ul class="fr-points">
        {points.map((p) => (
          <li key={p.title} class="fr-point fr-paper-tile">
            <span class="fr-point-icon" style={colorStyle(p.tone)} aria-hidden="true">
              <p.icon size={18} strokeWidth={2} />
            </span>
            <span>
              <strong>{p.title}</strong>
              <span class="fr-point-text">{p.text}</span>
            </span>
          </li>
        ))}
      </ul>
    </LetterSheet>
  );
}
