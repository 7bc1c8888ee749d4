// The Progress screen; its own work fills this frame.
export function ProgressScreen() {
  return (
    <section class="screen-frame" aria-labelledby="screen-progress">
      <h1 id="screen-progress" class="sr-only">
        Progress
      </h1>
    </section>
  );
}
