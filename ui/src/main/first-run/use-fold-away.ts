// Closing a letter: the sheet folds, the letter leaves, a small envelope flies home.
import { useRef } from "preact/hooks";
import { foldAway } from "./motion";

export function useFoldAway(closed: () => void): () => void {
  const closing = useRef(false);
  return () => {
    if (closing.current) return;
    closing.current = true;
    void foldAway(document.querySelector<HTMLElement>(".w-modal.fr-letter"), closed);
  };
}
