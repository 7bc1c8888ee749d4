// The Reminders screen; its own work fills this frame.
export function RemindersScreen() {
  return (
    <section class="screen-frame" aria-labelledby="screen-reminders">
      <h1 id="screen-reminders" class="sr-only">
        Reminders
      </h1>
    </section>
  );
}
