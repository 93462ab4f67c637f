// The page's side of the game's files (emscripten's --pre-js): the player's directory lives in
// the browser's storage (IndexedDB). It is read in before the game starts, and every file the
// game closes or renames there is written through at once, so a closed tab loses nothing the
// game had stored.
//
// Two tabs of the game share that storage, as two copies of the game share a directory: each
// reads the files again when another has stored, and the game's input outside a battle (where
// the hall of fame and the options are stored) is handled under a lock across tabs (the Web
// Locks API) with the files read again first, so the table is re-read under the lock, as the
// desktop's file lock has it, and no tab writes back a table without another's entry.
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
  var writing = false, again = false, queued = false, reading = false, written = [];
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
      else if (channel) channel.postMessage('stored');
      if (again) { again = false; writeThrough(); return; }
      written.splice(0).forEach(function (then) { then(); });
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
  // Once every store so far is in the storage.
  function afterWrites(then) {
    if (writing || again || queued) written.push(then); else then();
  }
  // The files as the storage holds them now, once this tab's own stores are in it.
  function readAgain(then) {
    afterWrites(function () {
      reading = true;
      FS.syncfs(true, function (err) {
        reading = false;
        if (err) console.warn('Ирвента: the stored files cannot be read: ' + err);
        if (then) then();
      });
    });
  }
  var channel = typeof BroadcastChannel === 'undefined' ? null : new BroadcastChannel('irventa-player');
  if (channel) channel.onmessage = function () { readAgain(); };

  var held = null;
  Module['irventaStore'] = {
    // The game is not stepped while the files are being read again.
    busy: function () { return reading; },
    // Runs `turn` under the lock, the files read again first; unlock() lets go once its stores
    // are in the storage.
    lockThen: function (turn) {
      if (!navigator.locks) { turn(); return; }
      navigator.locks.request('irventa-player', function () {
        return new Promise(function (release) {
          readAgain(function () { held = release; turn(); });
        });
      });
    },
    unlock: function () {
      afterWrites(function () { var release = held; held = null; if (release) release(); });
    },
  };
});
