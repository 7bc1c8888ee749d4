// The two-note chime of a new card. Any audio failure is silent: a missing sound
// device must never stop a reminder from showing.

let context: AudioContext | null = null;

function tone(ctx: AudioContext, out: AudioNode, frequency: number, start: number) {
  const osc = ctx.createOscillator();
  const gain = ctx.createGain();
  osc.type = "sine";
  osc.frequency.value = frequency;
  gain.gain.setValueAtTime(0, start);
  gain.gain.linearRampToValueAtTime(1, start + 0.015);
  gain.gain.exponentialRampToValueAtTime(0.001, start + 1.1);
  osc.connect(gain).connect(out);
  osc.start(start);
  osc.stop(start + 1.2);
}

export function chime(volume: number): void {
  try {
    context ??= new AudioContext();
    const ctx = context;
    if (ctx.state === "suspended") ctx.resume().catch(() => {});
    const master = ctx.createGain();
    master.gain.value = Math.min(1, Math.max(0, Number.isFinite(volume) ? volume : 0)) * 0.22;
    master.connect(ctx.destination);
    const now = ctx.currentTime;
    tone(ctx, master, 880, now);
    tone(ctx, master, 1318.5, now + 0.12);
  } catch {
    // No audio device, or a context the web view refuses.
  }
}
