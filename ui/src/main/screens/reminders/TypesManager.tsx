import { Pencil, Plus, Trash2 } from "lucide-preact";
import { useState } from "preact/hooks";
import { iconNames } from "../../../shared/icon-names";
import { lineIcons } from "../../../shared/Icons";
import { swatch } from "../../../shared/palette";
import type { Category } from "../../../shared/records";
import { Field, Modal, Swatches, Tile } from "../../../shared/widgets";
import { useStore, useStoreState } from "../../store";
import { deleteTypeText, remindersOfType, typeRowLine } from "./types-manager";

const NAME_MAX = 40;

interface Draft {
  id: number | null;
  name: string;
  icon: string;
  gradientId: string;
}

type Mode = { kind: "list" } | { kind: "edit"; draft: Draft } | { kind: "delete"; type: Category };

export function TypesManager({ onClose }: { onClose: () => void }) {
  const store = useStore();
  const { categories, reminders } = useStoreState();
  const [mode, setMode] = useState<Mode>({ kind: "list" });
  const [saving, setSaving] = useState(false);
  const toList = () => setMode({ kind: "list" });

  if (mode.kind === "edit") {
    const d = mode.draft;
    const set = (patch: Partial<Draft>) => setMode({ kind: "edit", draft: { ...d, ...patch } });
    const save = async () => {
      setSaving(true);
      const saved = await store.saveCategory({ id: d.id, name: d.name.trim(), icon: d.icon || "sparkles", gradientId: d.gradientId || "lilac" });
      setSaving(false);
      if (saved) toList();
    };
    return (
      <Modal
        title={d.id == null ? "New type" : "Edit type"}
        subtitle="A name, an icon, and the colour new reminders of this type start with."
        width={600}
        onClose={toList}
        view="edit"
        initialFocus="#type-name"
        footer={
          <>
            <button type="button" class="w-button ghost foot-end" onClick={toList}>
              Cancel
            </button>
            <button type="button" class="w-button primary" disabled={d.name.trim() === "" || saving} onClick={save}>
              Save
            </button>
          </>
        }
      >
        <div class="type-form">
          <Field label="Name" htmlFor="type-name">
            <input
              id="type-name"
              class="w-input"
              maxLength={NAME_MAX}
              value={d.name}
              onInput={(e) => set({ name: (e.currentTarget as HTMLInputElement).value })}
            />
          </Field>
          <Field label="Icon" group>
            <div class="icon-grid" role="radiogroup" aria-label="Icon">
              {iconNames.map((name) => {
                const Line = lineIcons[name];
                return (
                  <button
                    key={name}
                    type="button"
                    role="radio"
                    aria-checked={d.icon === name}
                    aria-label={name}
                    title={name}
                    onClick={() => set({ icon: name })}
                  >
                    <Line size={20} strokeWidth={1.9} aria-hidden="true" />
                  </button>
                );
              })}
            </div>
          </Field>
          <Field label="Starting colour" group>
            <Swatches label="Starting colour" value={d.gradientId} onChange={(gradientId) => set({ gradientId })} />
          </Field>
        </div>
      </Modal>
    );
  }

  if (mode.kind === "delete") {
    const t = mode.type;
    const remove = async () => {
      if (await store.deleteCategory(t.id)) toList();
    };
    return (
      <Modal
        title={`Delete “${t.name}”?`}
        view="delete"
        width={600}
        onClose={toList}
        footer={
          <>
            <button type="button" class="w-button ghost foot-end" onClick={toList}>
              Cancel
            </button>
            <button type="button" class="w-button danger" onClick={remove}>
              Delete Type
            </button>
          </>
        }
      >
        <div class="confirm">
          <p>{deleteTypeText(remindersOfType(reminders, t.id))}</p>
        </div>
      </Modal>
    );
  }

  return (
    <Modal
      title="Reminder types"
      view="list"
      subtitle="Types group your reminders and give them an icon."
      width={600}
      onClose={onClose}
      footer={
        <>
          <button
            type="button"
            class="w-button ghost types-new"
            onClick={() => setMode({ kind: "edit", draft: { id: null, name: "", icon: "sparkles", gradientId: "aqua" } })}
          >
            <Plus size={16} aria-hidden="true" />
            New Type
          </button>
          <button type="button" class="w-button primary" onClick={onClose}>
            Done
          </button>
        </>
      }
    >
      <ul class="type-rows">
        {categories.map((c) => (
          <li key={c.id} class="type-row">
            <Tile icon={c.icon} gradientId={c.gradientId} size={40} />
            <span class="row-text">
              <strong>{c.name}</strong>
              <span>{typeRowLine(remindersOfType(reminders, c.id), swatch(c.gradientId).name)}</span>
            </span>
            <button
              type="button"
              class="icon-btn"
              aria-label={`Edit ${c.name}`}
              onClick={() => setMode({ kind: "edit", draft: { id: c.id, name: c.name, icon: c.icon, gradientId: c.gradientId } })}
            >
              <Pencil size={16} aria-hidden="true" />
            </button>
            {!c.builtin && (
              <button type="button" class="icon-btn" aria-label={`Delete ${c.name}`} onClick={() => setMode({ kind: "delete", type: c })}>
                <Trash2 size={16} aria-hidden="true" />
              </button>
            )}
          </li>
        ))}
      </ul>
    </Modal>
  );
}
