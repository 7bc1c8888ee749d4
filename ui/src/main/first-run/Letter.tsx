// A milestone letter, grown out of the envelope it came in.
import { useLayoutEffect } from "preact/hooks";
import type { Journey } from "../../shared/records";
import { figuresHeading, letterClosingLine, letterFigures, letterWords } from "./letters";
import { GROW_MS } from "./motion";
import type { Point } from "./flight";
import { LetterSheet } from "./LetterSheet";

export function Letter(props: { journey: Journey; day: number; from: Point | null; reduced: boolean; onDone: () => void }) {
  const j = props.journey;
  const words = letterWords(props.day, j.remindersDone);
  const figures = letterFigures(j);

  useLayoutEffect(() => {
    const sheet = document.querySelector<HTMLElement>(".w-modal.fr-letter");
    if (!sheet || !props.from || props.reduced) return;
    const r = sheet.getBoundingClientRect();
    const dx = props.from.x - (r.left + r.width / 2);
    const dy = props.from.y - (r.top + r.height / 2);
    sheet.animate(
      [
        { transform: `translate(${dx}px, ${dy}px) scale(0.06)`, opacity: 0 },
        { transform: `translate(${dx * 0.3}px, ${dy * 0.3}px) scale(0.7)`, opacity: 1, offset: 0.55 },
        { transform: "none", opacity: 1 },
      ],
      { duration: GROW_MS, easing: "cubic-bezier(.2, .8, .2, 1)" },
    );
    // The sheet grows out of the envelope once, as it opens.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return (
    <LetterSheet
      eyebrow={`Day ${props.day} with Ilvane`}
      headline={words.headline}
      signOff="Thank you for the time together,"
      button="Thanks, Ilvane"
      onDone={props.onDone}
    >
      <p class="fr-note">{words.note}</p>
      {figures ? (
        <section class="fr-figures" aria-labelledby="fr-figures-heading">
          <h4 id="fr-figures-heading">{figuresHeading(j)}</h4>
          <dl>
            {figures.map((f) => (
              <div key={f.label} class="fr-figure fr-paper-tile">
                <dt>{f.label}</dt>
                <dd>{f.value}</dd>
              </div>
            ))}
          </dl>
        </section>
      ) : null}
      <p class="fr-closing">{letterClosingLine(j)}</p>
    </LetterSheet>
  );
}
