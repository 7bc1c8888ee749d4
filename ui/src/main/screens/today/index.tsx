// The Today screen; its own work fills this frame.
export function TodayScreen() {
  return (
    <section class="screen-frame" aria-labelledby="screen-today">
      <h1 id="screen-today" class="sr-only">
        Today
      </h1>
    </section>
  );
}
