// page.js — the page's side of the game, run before it starts: the saved progress in IndexedDB, one
// tab at a time, sound after the first tap, the browser's Back, and the test hook (window.letterloom).

Module.canvas = document.getElementById('canvas');
Module.letterloomBackPresses = 0;

(function () {
  var dataDir = '/data';
  var lockName = 'letterloom-progress';

  function notice(text) {
    var n = document.getElementById('notice');
    n.textContent = text;
    n.style.display = text ? 'flex' : 'none';
  }

  // The hook tests and benchmarks read (names fixed: ready, firstFrameMs, dump, toPage, frameTimes).
  window.letterloom = {
    ready: false,
    firstFrameMs: 0,
    // Direct calls, not ccall: the game's loop is suspended between frames, and ccall would then wait
    // for it and hand back a promise. None of these waits, so calling them between frames is safe.
    dump: function () {
      return UTF8ToString(Module['_LetterloomDump']());
    },
    toPage: function (x, y) {
      return [Module['_LetterloomToPage'](x, y, 0), Module['_LetterloomToPage'](x, y, 1)];
    },
    // Where the driver's `tap` with these words ("question 2", "level 0", "@LoadGameScene", "NAME")
    // would touch: [x, y, w, h] in design coordinates (for toPage), or null when it is not shown.
    where: function (target) {
      var text = stringToNewUTF8(String(target));
      try { return JSON.parse(UTF8ToString(Module['_LetterloomWhere'](text))); } finally { _free(text); }
    },
    frameTimes: function () {
      return JSON.parse(UTF8ToString(Module['_LetterloomFrameTimes']()));
    },
    // How long each write-back of the saved progress to IndexedDB took (ms), and those still running.
    syncTimes: function () { return store.times.slice(); },
    syncsPending: function () { return store.running + (store.again ? 1 : 0); },
  };

  // The progress lives in SQLite's files in /data, an in-memory folder that IndexedDB mirrors. Every
  // change the store commits is a write there; the write-back starts as soon as the frame that made it
  // hands the page back, so it is under way before the next frame runs. Write-backs never overlap: one
  // asked for while another runs waits for it and then takes every change since.
  //
  // IndexedDB writes finish later, and a reload or a closed tab can cut one short. So the store's own
  // files are also copied, synchronously, into the page's local storage when a change is flushed; the
  // copy is dropped once a write-back that began after it has reached IndexedDB, and a start that
  // finds one still there puts it back, so the last found word survives an early reload.
  var store = { running: 0, again: false, times: [], dirty: false, copied: 0, copyFailed: false };
  var pendingKey = 'letterloom-progress-pending';
  var storeFile = /^prefs\.sqlite(-wal|-journal)?$/;
  var copyLimit = 2 * 1024 * 1024; // Local storage holds a few megabytes; a larger store relies on IndexedDB.

  function toBase64(bytes) {
    var text = '';
    for (var i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }
  function fromBase64(text) {
    var raw = atob(text), bytes = new Uint8Array(raw.length);
    for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
    return bytes;
  }

  // Copies the store's files into local storage; the copy's number, or 0 when none could be made.
  function copyStore() {
    try {
      var files = {}, size = 0;
      FS.readdir(dataDir).forEach(function (name) {
        if (!storeFile.test(name)) return;
        files[name] = toBase64(FS.readFile(dataDir + '/' + name));
        size += files[name].length;
      });
      if (size > copyLimit) throw new Error('the store is ' + size + ' bytes');
      store.copied += 1;
      localStorage.setItem(pendingKey, JSON.stringify({ copy: store.copied, files: files }));
      return store.copied;
    } catch (e) {
      if (!store.copyFailed) console.warn('Preferences: no quick copy of the progress in local storage (' + e + ')');
      store.copyFailed = true;
      return 0;
    }
  }
  function dropCopy(copy) {
    try {
      var pending = JSON.parse(localStorage.getItem(pendingKey) || 'null');
      if (copy && pending && pending.copy === copy) localStorage.removeItem(pendingKey);
    } catch (e) {}
  }
  // A start that finds a copy: the last write-back never finished, so the copy is newer than IndexedDB.
  function restoreCopy() {
    var pending = null;
    try { pending = JSON.parse(localStorage.getItem(pendingKey) || 'null'); } catch (e) { pending = null; }
    if (!pending || !pending.files) return false;
    try {
      FS.readdir(dataDir).forEach(function (name) {
        if ((storeFile.test(name) || name === 'prefs.sqlite-shm') && !(name in pending.files))
          FS.unlink(dataDir + '/' + name);
      });
      Object.keys(pending.files).forEach(function (name) {
        if (storeFile.test(name)) FS.writeFile(dataDir + '/' + name, fromBase64(pending.files[name]));
      });
      console.warn('Preferences: the last changes had not reached IndexedDB before the page closed; they are restored');
      return true;
    } catch (e) {
      console.error('Preferences: the quick copy of the progress could not be restored (' + e + ')');
      return false;
    }
  }

  function writeBack() {
    if (store.running) { store.again = true; return; }
    store.running = 1;
    store.dirty = false;
    var copy = copyStore();
    var started = performance.now();
    FS.syncfs(false, function (err) {
      store.running = 0;
      store.times.push(performance.now() - started);
      if (store.times.length > 600) store.times.shift();
      if (err) console.error('Preferences: writing the progress to IndexedDB failed (' + err + '); retrying at the next change');
      else if (!store.again && !store.dirty) dropCopy(copy);
      if (store.again) { store.again = false; writeBack(); }
    });
  }
  function changed(path) {
    if (!path || path.indexOf(dataDir + '/') !== 0 || store.dirty) return;
    store.dirty = true;
    // Taken now, while a write-back may still run, so a reload before that one ends keeps this change.
    queueMicrotask(function () { if (store.running) copyStore(); writeBack(); });
  }

  // Every call that changes a file goes through these; each marks the folder for a write-back.
  function watchChanges() {
    function after(name, pathOf) {
      var call = FS[name];
      FS[name] = function () {
        var result = call.apply(this, arguments);
        changed(pathOf.apply(null, arguments));
        return result;
      };
    }
    after('write', function (stream) { return stream && stream.path; });
    after('ftruncate', function (fd) { var s = FS.getStream(fd); return s && s.path; });
    after('truncate', function (path) { return typeof path === 'string' ? path : null; });
    after('rename', function (from) { return from; });
    after('unlink', function (path) { return path; });
    after('mkdir', function (path) { return path; });
  }

  function mountStore(done) {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    FS.syncfs(true, function (err) {
      if (err) console.error('Preferences: the saved progress could not be read from IndexedDB (' + err + ')');
      var restored = restoreCopy();
      watchChanges();
      if (restored) { store.dirty = true; writeBack(); }
      done();
    });
  }

  // Leaving the page writes back whatever is still waiting (the last frames before a close).
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && typeof FS !== 'undefined' && store.dirty) writeBack();
  });
  window.addEventListener('pagehide', function () {
    if (typeof FS !== 'undefined' && store.dirty) writeBack();
  });

  // One tab plays at a time, as one copy of the game does on the desktop: a second tab says so and
  // starts once the first has closed.
  function oneTab(start) {
    if (!navigator.locks) { start(); return; }
    navigator.locks.request(lockName, { ifAvailable: true }, function (lock) {
      if (lock) { start(); return new Promise(function () {}); }
      notice('Letterloom is already open in another tab or window. Close it there to play here.');
      console.warn('letterloom: the game is already open in another tab; this one waits for it to close');
      navigator.locks.request(lockName, function () {
        notice('');
        start();
        return new Promise(function () {});
      });
      return null;
    });
  }

  Module.letterloomEnded = function () {
    Module.canvas.style.display = 'none';
    notice('Thanks for playing. Reload the page to play again.');
  };

  Module.preRun = (Module.preRun || []).concat([function () {
    addRunDependency('letterloom-store');
    oneTab(function () { mountStore(function () { removeRunDependency('letterloom-store'); }); });
  }]);

  // Browsers start sound only after the player's first gesture: resume it then.
  function resumeSound() {
    var sdl = Module['SDL2'];
    var ctx = sdl && sdl.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  });

  // The browser's Back (a gesture or button) is the game's Back: each one is caught and the entry put back.
  if (window.history && history.pushState) {
    history.pushState({ letterloom: true }, '');
    window.addEventListener('popstate', function () {
      Module.letterloomBackPresses++;
      history.pushState({ letterloom: true }, '');
    });
  }
})();
