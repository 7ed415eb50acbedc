// JavaScript the game's WebAssembly links against: SDL's audio and event code call these
// runtime helpers, which are only kept when something names them.
mergeInto(LibraryManager.library, {
  zirka_web_keep_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  zirka_web_keep_helpers: function () {},
});
