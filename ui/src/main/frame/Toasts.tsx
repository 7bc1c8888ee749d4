import { useStore, useStoreState } from "../store";

// The toasts, newest in front. Errors are announced as alerts, the rest politely.
export function Toasts() {
  const store = useStore();
  const { toasts } = useStoreState();
  return (
    <div class="toasts">
      {toasts.map((t, i) => (
        <div
          key={t.id}
          class={`toast ${t.tone}`}
          role={t.tone === "error" ? "alert" : "status"}
          style={{ "--depth": String(toasts.length - 1 - i) }}
        >
          <span class="toast-text">{t.text}</span>
          {t.action ? (
            <button
              type="button"
              class="toast-action"
              onClick={() => {
                store.dismissToast(t.id);
                void t.action!.run();
              }}
            >
              {t.action.label}
            </button>
          ) : null}
        </div>
      ))}
    </div>
  );
}
