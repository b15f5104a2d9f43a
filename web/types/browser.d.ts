// What browsers offer beyond the types TypeScript knows of them.
interface Window {
  webkitAudioContext?: typeof AudioContext;  // WebKit's name for it before Safari 14.1
}
