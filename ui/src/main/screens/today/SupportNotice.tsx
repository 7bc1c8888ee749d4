import { Heart } from "lucide-preact";
import { useState } from "preact/hooks";
import { localKeys, readLocal, writeLocal } from "../../store-local";
import { AFTER_DONATE_MS, NOT_NOW_MS, type SupportRecord, readSupport, showSupport } from "./support";

const load = (nowMs: number) => readSupport(readLocal(localKeys.support), nowMs);
const save = (record: SupportRecord) => writeLocal(localKeys.support, JSON.stringify(record));

interface Props {
  welcomeShown: boolean;
  nowMs: number;
  onDonate: () => void;
}

export function SupportNotice({ welcomeShown, nowMs, onDonate }: Props) {
  const [record, setRecord] = useState(() => {
    const r = load(nowMs);
    save(r);
    return r;
  });
  if (!showSupport(record, welcomeShown, nowMs)) return null;

  const change = (next: SupportRecord) => {
    save(next);
    setRecord(next);
  };
  return (
    <section class="notice support" aria-labelledby="support-title">
      <span class="notice-icon" aria-hidden="true">
        <Heart size={22} />
      </span>
      <div class="notice-text">
        <h2 id="support-title">Is Ilvane helping your days?</h2>
        <p>
          I make Ilvane on my own, in the evenings. If it has made your days a little calmer, a small donation helps me
          keep it going and free for everyone.
        </p>
        <div class="btn-row">
          <button type="button" class="w-button ghost" onClick={() => change({ ...record, done: true })}>
            I Already Did
          </button>
          <button type="button" class="w-button ghost" onClick={() => change({ ...record, hideUntil: Date.now() + NOT_NOW_MS })}>
            Not Now
          </button>
          <button
            type="button"
            class="w-button primary"
            onClick={() => {
              change({ ...record, hideUntil: Date.now() + AFTER_DONATE_MS });
              onDonate();
            }}
          >
            Support Ilvane
          </button>
        </div>
      </div>
    </section>
  );
}
