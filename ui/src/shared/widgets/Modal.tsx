import type { ComponentChildren } from "preact";
import { X } from "lucide-preact";
import { useEffect, useId, useRef } from "preact/hooks";
import { focusables, wrapTarget } from "./focus";

export interface ModalProps {
  title: string;
  subtitle?: ComponentChildren;
  icon?: ComponentChildren;
  children: ComponentChildren;
  footer?: ComponentChildren;
  width?: number;
  // A required dialog is answered, not dismissed: no close button, Escape or backdrop.
  required?: boolean;
  onClose?: () => void;
  // Where focus starts instead of the first control (a selector inside the dialog).
  initialFocus?: string;
  // A dialog that shows several states in turn (a list, then a form; a step, then the
  // next) names the one it shows: focus starts afresh in each.
  view?: string | number;
  class?: string;
}

export function Modal(p: ModalProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const close = p.required ? undefined : p.onClose;

  useEffect(() => {
    const returnTo = document.activeElement as HTMLElement | null;
    return () => {
      if (returnTo && returnTo.isConnected) returnTo.focus();
    };
  }, []);

  // On opening, and again whenever the dialog moves on to another state of itself.
  useEffect(() => {
    const root = dialog.current!;
    if (p.required) root.focus();
    else {
      const wanted = p.initialFocus ? root.querySelector<HTMLElement>(p.initialFocus) : null;
      const first = focusables(root).find((el) => !el.classList.contains("w-modal-close"));
      (wanted ?? first ?? root).focus();
    }
    // Not on every draw: focus moves only when the dialog opens or changes its view.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [p.view]);

  const onKeyDown = (e: KeyboardEvent) => {
    if (e.key === "Escape") {
      e.stopPropagation();
      e.preventDefault();
      close?.();
    } else if (e.key === "Tab") {
      const target = wrapTarget(focusables(dialog.current!), document.activeElement, e.shiftKey);
      if (target) {
        e.preventDefault();
        target.focus();
      }
    }
  };

  return (
    <div
      class="w-modal-backdrop"
      onMouseDown={(e) => {
        if (e.target === e.currentTarget) close?.();
      }}
    >
      <div
        ref={dialog}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        tabIndex={-1}
        class={`w-modal ${p.class ?? ""}`}
        style={p.width ? { width: `min(${p.width}px, calc(100vw - 32px))` } : undefined}
        onKeyDown={onKeyDown}
      >
        <header class="w-modal-head">
          {p.icon ? <span class="w-modal-icon">{p.icon}</span> : null}
          <div class="w-modal-titles">
            <h2 id={titleId} class="w-modal-title">
              {p.title}
            </h2>
            {p.subtitle ? <p class="w-modal-subtitle">{p.subtitle}</p> : null}
          </div>
          {close ? (
            <button type="button" class="w-modal-close" aria-label="Close" title="Close" onClick={close}>
              <X size={18} aria-hidden="true" />
            </button>
          ) : null}
        </header>
        <div class="w-modal-body">{p.children}</div>
        {p.footer ? <footer class="w-modal-foot">{p.footer}</footer> : null}
      </div>
    </div>
  );
}
