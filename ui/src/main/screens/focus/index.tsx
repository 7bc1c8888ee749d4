// The Focus screen; its own work fills this frame.
export function FocusScreen() {
  return (
    <section class="screen-frame" aria-labelledby="screen-focus">
      <h1 id="screen-focus" class="sr-only">
        Focus
      </h1>
    </section>
  );
}
