// JavaScript the game links in the browser: SDL's audio calls runtime helpers by name, which the
// link keeps only when something depends on them.
mergeInto(LibraryManager.library, {
  gunman_keep_runtime_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  gunman_keep_runtime_helpers: function () {},
});
