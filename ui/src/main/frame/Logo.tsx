// The program's mark: a soft bell on a violet tile.
export function Logo(props: { size?: number }) {
  const size = props.size ?? 30;
  return (
    <svg class="brand-logo" width={size} height={size} viewBox="0 0 32 32" aria-hidden="true">
      <defs>
        <linearGradient id="brand-g" x1="0" y1="0" x2="1" y2="1">
          <stop offset="0" stop-color="#9b7dff" />
          <stop offset="1" stop-color="#5b34f0" />
        </linearGradient>
      </defs>
      <rect width="32" height="32" rx="10" fill="url(#brand-g)" />
      <path
        d="M16 7.5c-3.6 0-6 2.7-6 6.1v3.6l-1.6 2.6c-.4.7.1 1.5.9 1.5h13.4c.8 0 1.3-.8.9-1.5L22 17.2v-3.6c0-3.4-2.4-6.1-6-6.1Z"
        fill="#fff"
      />
      <path d="M13.6 23.4a2.5 2.5 0 0 0 4.8 0" fill="none" stroke="#fff" stroke-width="1.8" stroke-linecap="round" />
      <circle cx="22.6" cy="9.4" r="2.6" fill="#ffd66b" />
    </svg>
  );
}
