// The Settings screen; its own work fills this frame.
export function SettingsScreen() {
  return (
    <section class="screen-frame" aria-labelledby="screen-settings">
      <h1 id="screen-settings" class="sr-only">
        Settings
      </h1>
    </section>
  );
}
