// The page's side of the game's files (emscripten's --pre-js): the player's directory lives in
// the browser's storage (IndexedDB). It is read in before the game starts, and every file the
// game closes or renames there is written through at once, so a closed tab loses nothing the
// game had stored.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/player');
  FS.mount(IDBFS, {}, '/player');
  addRunDependency('irventa-player');
  FS.syncfs(true, function (err) {
    if (err) console.warn('Ирвента: the stored files cannot be read: ' + err);
    removeRunDependency('irventa-player');
  });

  // One write-through at a time; a store during one is written by the next. It starts once the
  // game's turn is over, so that the temporary files of a store are gone by then.
  var writing = false, again = false, queued = false;
  function writeThrough() {
    if (writing) { again = true; return; }
    if (queued) return;
    queued = true;
    setTimeout(function () { queued = false; writeNow(); }, 0);
  }
  function writeNow() {
    if (writing) { again = true; return; }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.warn('Ирвента: the files cannot be stored: ' + err);
      if (typeof irventaPage !== 'undefined' && irventaPage.stored) irventaPage.stored();
      if (again) { again = false; writeThrough(); }
    });
  }
  function inPlayer(path) { return typeof path === 'string' && path.indexOf('/player/') === 0; }
  var close = FS.close, rename = FS.rename;
  FS.close = function (stream) {
    var path = stream.path, written = (stream.flags & 3) !== 0;
    var result = close.apply(this, arguments);
    if (written && inPlayer(path)) writeThrough();
    return result;
  };
  FS.rename = function (from, to) {
    var result = rename.apply(this, arguments);
    if (inPlayer(to)) writeThrough();
    return result;
  };
  Module['irventaWriting'] = function () { return writing || again || queued; };
});
