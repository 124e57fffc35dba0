// Runs before the game's runtime (linked with --pre-js).

// SDL's browser audio hands its audio context to this helper, which this emscripten lacks:
// browsers keep a page's sound suspended until the player's first touch, click or key, so the
// context is resumed on each of those until it runs.
function autoResumeAudioContext(context) {
  var kinds = ["touchend", "mouseup", "pointerup", "keydown"];
  function resume() {
    if (context.state === "running") {
      kinds.forEach(function(kind) { document.removeEventListener(kind, resume, true); });
      return;
    }
    context.resume();
  }
  kinds.forEach(function(kind) { document.addEventListener(kind, resume, true); });
}

// SDL's browser audio calls its mixing callback through dynCall, which this emscripten only
// links in on request (and a "$" does not survive the way there from CMake): the plain table
// call it stands for.
function dynCall(signature, pointer, args) {
  return wasmTable.get(pointer).apply(null, args || []);
}
