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

  var lastDump = '';
  // The hook tests and benchmarks read (names fixed: ready, firstFrameMs, dump, toPage, frameTimes).
  window.letterloom = {
    ready: false,
    firstFrameMs: 0,
    // Direct calls, not ccall: the game's loop is suspended between frames, and ccall would then wait
    // for it and hand back a promise. None of these waits, so calling them between frames is safe.
    // While a frame waits for its change to reach IndexedDB, the dump is the last one handed out (its
    // lists of what happened empty): nothing shows before it is saved.
    dump: function () {
      if (store.holding && lastDump) {
        var held = JSON.parse(lastDump);
        ['log', 'toasts', 'links', 'sounds', 'adCalls', 'shares', 'analytics'].forEach(function (list) {
          if (Array.isArray(held[list])) held[list] = [];
        });
        return JSON.stringify(held);
      }
      lastDump = UTF8ToString(Module['_LetterloomDump']());
      return lastDump;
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
    syncsPending: function () {
      return (store.running ? 1 : 0) + (store.againStore || Object.keys(store.changedStore).length ? 1 : 0);
    },
  };

  // The progress lives in SQLite's files in /data, an in-memory folder that the page mirrors into
  // IndexedDB (one record per path, in the database and layout earlier versions of the page used, so
  // saved progress carries over). Every change to the store's own files starts a write-back as soon as
  // the frame that made it hands the page back; the other files in the folder (the log, analytics) ride
  // along every few seconds. Write-backs never overlap: one asked for while another runs follows it.
  //
  // Durability: a frame that changed the store's files waits, before it is drawn, until the write-back
  // carrying the change has reached IndexedDB (up to holdLimitMs), and the hook's dump shows nothing
  // newer meanwhile; so what the player and the tests see has survived a killed browser.
  //
  // A reload or a closed tab can still cut a write-back short, so the store's files are also copied,
  // synchronously, into local storage. Each write-back and each copy carries a sequence number, and
  // IndexedDB keeps the number of the last write-back that landed: a start restores the copy only when
  // it is newer than IndexedDB, a write-back that lands drops every copy it covers, and a copy that
  // cannot be written never leaves an older one standing.
  //
  // When IndexedDB cannot be read at the start (after a few tries), the game plays on from an empty
  // folder and nothing is ever written back over the saved progress; when it is full or refuses writes,
  // play goes on in memory and writing back is retried. The game's not-being-saved notice shows both
  // (Module.letterloomMirrorProblem).
  var Problem = { none: 0, full: 1, unreadable: 2, failing: 3 };
  var store = {
    db: null,
    problem: Problem.none,
    sequence: 0, // Of the newest state a write-back took.
    landed: 0, // The sequence IndexedDB holds.
    copied: 0, // The sequence of the quick copy in local storage; 0 when there is none.
    running: false, carriesStore: false, againStore: false, againSide: false, startedAt: 0,
    changedStore: {}, changedSide: {}, // Paths changed since a write-back took them.
    flushQueued: false, sideTimer: 0, retryTimer: 0,
    waiters: [], holding: false,
    times: [], reported: {}, // Kinds of failure already told.
  };
  var dbVersion = 21, fileStoreName = 'FILE_DATA';
  var sequenceKey = dataDir; // The folder's own record carries the sequence number.
  var pendingKey = 'letterloom-progress-pending';
  var storeFile = /^prefs\.sqlite(-wal|-journal)?$/;
  var unmirrored = /^prefs\.sqlite-shm$/; // SQLite rebuilds its shared index at every start.
  var copyLimit = 2 * 1024 * 1024; // Local storage holds a few megabytes; a larger store relies on IndexedDB.
  var readTries = 3, holdLimitMs = 1000, sideDelayMs = 5000, retryDelayMs = 2000;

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
  function storeFiles() {
    return FS.readdir(dataDir).filter(function (name) { return storeFile.test(name); });
  }
  // One line per kind of failure until it clears, so a failing browser does not flood the console.
  function report(kind, line) {
    if (store.reported[kind]) return;
    store.reported[kind] = true;
    console.warn(line);
  }

  // Copies the store's files into local storage as the state of write-back `sequence`.
  function copyStore(sequence) {
    var text = null;
    try {
      var files = {}, size = 0;
      storeFiles().forEach(function (name) {
        files[name] = toBase64(FS.readFile(dataDir + '/' + name));
        size += files[name].length;
      });
      if (size <= copyLimit) text = JSON.stringify({ sequence: sequence, files: files });
    } catch (e) {}
    for (var tries = 0; text && tries < 2; ++tries) {
      try {
        localStorage.setItem(pendingKey, text);
        store.copied = sequence;
        store.reported.copy = false;
        return true;
      } catch (e) {
        // The older copy must not stand in for this state: drop it, and try once more in the room it leaves.
        dropCopy();
      }
    }
    dropCopy();
    if (!store.reported.copy) {
      store.reported.copy = true;
      console.warn('Preferences: no quick copy of the progress in local storage (' + (text ? 'it is full' : 'the store is too large') + ')');
    }
    return false;
  }
  function dropCopy() {
    try { localStorage.removeItem(pendingKey); } catch (e) {}
    store.copied = 0;
  }
  // A copy newer than what IndexedDB holds: the last write-back never finished, so its files go back.
  function restoreCopy() {
    var pending = null;
    try { pending = JSON.parse(localStorage.getItem(pendingKey) || 'null'); } catch (e) { pending = null; }
    if (!pending) return false;
    if (!pending.files || !(pending.sequence > store.landed)) {
      dropCopy(); // Older than IndexedDB (or from a page that did not number its copies).
      return false;
    }
    try {
      FS.readdir(dataDir).forEach(function (name) {
        if (!(storeFile.test(name) || unmirrored.test(name)) || name in pending.files) return;
        FS.unlink(dataDir + '/' + name);
        if (storeFile.test(name)) store.changedStore[dataDir + '/' + name] = true;
      });
      Object.keys(pending.files).forEach(function (name) {
        if (storeFile.test(name)) FS.writeFile(dataDir + '/' + name, fromBase64(pending.files[name]));
        store.changedStore[dataDir + '/' + name] = true;
      });
      store.sequence = pending.sequence;
      store.copied = pending.sequence;
      console.warn('Preferences: the last changes had not reached IndexedDB before the page closed; they are restored');
      return true;
    } catch (e) {
      console.error('Preferences: the quick copy of the progress could not be restored (' + e + ')');
      return false;
    }
  }

  function openDatabase(done) {
    var finished = false;
    function finish(err, db) {
      if (finished) return;
      finished = true;
      done(err, db);
    }
    var factory = typeof indexedDB !== 'undefined' ? indexedDB : null;
    if (!factory) { finish(new Error('this browser has no IndexedDB')); return; }
    var request;
    try { request = factory.open(dataDir, dbVersion); } catch (e) { finish(e); return; }
    request.onupgradeneeded = function () {
      var db = request.result;
      var files = db.objectStoreNames.contains(fileStoreName) ? request.transaction.objectStore(fileStoreName)
                                                              : db.createObjectStore(fileStoreName);
      if (!files.indexNames.contains('timestamp')) files.createIndex('timestamp', 'timestamp', { unique: false });
    };
    request.onsuccess = function () { finish(null, request.result); };
    request.onerror = function (e) {
      if (e && e.preventDefault) e.preventDefault();
      finish(request.error || new Error('IndexedDB refused to open the progress'));
    };
    setTimeout(function () { finish(new Error('IndexedDB did not answer')); }, 10000);
  }
  // Every record into the folder; the sequence number from the folder's own record.
  function readDatabase(db, done) {
    var finished = false;
    function finish(err) {
      if (finished) return;
      finished = true;
      done(err);
    }
    try {
      var tx = db.transaction([fileStoreName], 'readonly');
      var files = tx.objectStore(fileStoreName);
      var keys = files.getAllKeys(), values = files.getAll();
      tx.oncomplete = function () {
        try {
          var records = keys.result.map(function (key, i) { return { path: String(key), entry: values.result[i] }; });
          records.sort(function (a, b) { return a.path < b.path ? -1 : 1; }); // Folders before their files.
          records.forEach(function (r) {
            if (!r.entry) return;
            if (r.path === sequenceKey) { store.landed = r.entry.sequence | 0; return; }
            if (r.path.indexOf(dataDir + '/') !== 0 || unmirrored.test(r.path.slice(dataDir.length + 1))) return;
            if (FS.isDir(r.entry.mode)) FS.mkdirTree(r.path);
            else if (FS.isFile(r.entry.mode) && r.entry.contents) FS.writeFile(r.path, new Uint8Array(r.entry.contents));
          });
          finish(null);
        } catch (e) { finish(e); }
      };
      tx.onabort = function () { finish(tx.error || new Error('reading IndexedDB was cut short')); };
    } catch (e) { finish(e); }
  }

  function hasStorePending() {
    return (store.running && store.carriesStore) || Object.keys(store.changedStore).length > 0;
  }
  function wake(all) {
    if (!all && hasStorePending()) return;
    var waiters = store.waiters;
    store.waiters = [];
    waiters.forEach(function (w) { w(); });
  }

  // Writes the changed store files to IndexedDB in one transaction, with the sequence number; with
  // `side`, the other changed files follow in a write-back of their own, so that a log that no longer
  // fits never keeps the progress out.
  function writeBack(side) {
    if (!store.db || store.problem === Problem.unreadable) return;
    if (store.running) {
      if (side) store.againSide = true;
      else store.againStore = true;
      return;
    }
    var carriesStore = Object.keys(store.changedStore).length > 0;
    var paths = Object.keys(carriesStore ? store.changedStore : side ? store.changedSide : {});
    if (!paths.length) { wake(false); return; }
    if (carriesStore && side) store.againSide = true;
    paths.forEach(function (p) { delete (carriesStore ? store.changedStore : store.changedSide)[p]; });
    var sequence = carriesStore ? ++store.sequence : 0;
    if (carriesStore) copyStore(sequence);
    store.running = true;
    store.carriesStore = carriesStore;
    store.startedAt = performance.now();
    var finished = false;
    function finish(err) {
      if (finished) return;
      finished = true;
      store.running = false;
      store.times.push(performance.now() - store.startedAt);
      if (store.times.length > 600) store.times.shift();
      if (!carriesStore) {
        // The log and analytics lines: kept when they fit, never retried, never a reason for the notice.
        if (err && !store.reported.side) {
          store.reported.side = true;
          console.warn('Preferences: the log could not be kept in IndexedDB (' + (err.name || err) + ')');
        }
      } else if (!err) {
        store.landed = sequence;
        if (store.copied && store.copied <= sequence) dropCopy();
        if (store.problem !== Problem.none) {
          store.problem = Problem.none;
          console.info('Preferences: the progress reaches IndexedDB again');
        }
        store.reported.full = store.reported.failing = false;
      } else {
        paths.forEach(function (p) { store.changedStore[p] = true; });
        var full = err.name === 'QuotaExceededError' || /quota/i.test(String(err.message || err));
        store.problem = full ? Problem.full : Problem.failing;
        report(full ? 'full' : 'failing', 'Preferences: writing the progress to IndexedDB failed (' + (err.name || err)
          + ': ' + (err.message || '') + '); playing on, and trying again');
        if (!store.retryTimer)
          store.retryTimer = setTimeout(function () { store.retryTimer = 0; writeBack(true); }, retryDelayMs);
      }
      var againStore = store.againStore, againSide = store.againSide;
      store.againStore = store.againSide = false;
      if (carriesStore && err) store.againSide = againSide; // The retry takes them.
      else if (againStore || againSide || Object.keys(store.changedStore).length) writeBack(againSide);
      wake(carriesStore && !!err);
    }
    try {
      var tx = store.db.transaction([fileStoreName], 'readwrite');
      var files = tx.objectStore(fileStoreName);
      paths.forEach(function (path) {
        var node = null;
        try { node = FS.lookupPath(path).node; } catch (e) {}
        if (!node) { files.delete(path); return; }
        var stat = FS.stat(path);
        var entry = { timestamp: stat.mtime, mode: stat.mode };
        if (FS.isFile(stat.mode)) entry.contents = MEMFS.getFileDataAsTypedArray(node).slice();
        files.put(entry, path);
      });
      if (carriesStore) files.put({ timestamp: new Date(), mode: 16877, sequence: sequence }, sequenceKey);
      tx.oncomplete = function () { finish(null); };
      tx.onabort = function () { finish(tx.error || new Error('the write was cut short')); };
    } catch (e) {
      finish(e);
    }
  }
  function changed(path) {
    if (!path || path.indexOf(dataDir + '/') !== 0) return;
    var name = path.slice(dataDir.length + 1);
    if (unmirrored.test(name)) return;
    if (!storeFile.test(name)) {
      store.changedSide[path] = true;
      if (!store.sideTimer)
        store.sideTimer = setTimeout(function () { store.sideTimer = 0; writeBack(true); }, sideDelayMs);
      return;
    }
    store.changedStore[path] = true;
    if (store.flushQueued) return;
    store.flushQueued = true;
    queueMicrotask(function () {
      store.flushQueued = false;
      // Taken now, while a write-back may still run, so a reload before that one ends keeps this change.
      if (store.running && store.db && !store.problem) copyStore(store.sequence + 1);
      writeBack(false);
    });
  }

  // Every call that changes a file goes through these; each marks the path for a write-back.
  function watchChanges() {
    function after(name, pathsOf) {
      var call = FS[name];
      FS[name] = function () {
        var result = call.apply(this, arguments);
        try { pathsOf.apply(null, arguments).forEach(changed); } catch (e) {}
        return result;
      };
    }
    var created = 64 | 512; // O_CREAT | O_TRUNC
    after('open', function (path, flags) {
      return typeof path === 'string' && typeof flags === 'number' && (flags & created) ? [FS.lookupPath(path).path] : [];
    });
    after('write', function (stream) { return [stream && stream.path]; });
    after('ftruncate', function (fd) { var s = FS.getStream(fd); return [s && s.path]; });
    after('truncate', function (path) { return [typeof path === 'string' ? path : null]; });
    after('rename', function (from, to) { return [from, to]; });
    after('unlink', function (path) { return [path]; });
    after('mkdir', function (path) { return [path]; });
    after('rmdir', function (path) { return [path]; });
  }

  function mountStore(done) {
    FS.mkdir(dataDir);
    FS.mount(MEMFS, {}, dataDir);
    function attempt(tries) {
      openDatabase(function (err, db) {
        if (err) { failed(tries, err); return; }
        readDatabase(db, function (err) {
          if (err) { db.close(); failed(tries, err); return; }
          store.db = db;
          db.onversionchange = function () { db.close(); };
          store.sequence = store.landed;
          restoreCopy();
          watchChanges();
          writeBack(false);
          done();
        });
      });
    }
    function failed(tries, err) {
      if (tries < readTries) {
        setTimeout(function () { attempt(tries + 1); }, 250 * tries);
        return;
      }
      // What was saved stays as it is: this run plays from an empty folder and never writes back. A
      // quick copy stays too: it may be newer than IndexedDB, for a later start that can read it.
      store.problem = Problem.unreadable;
      FS.readdir(dataDir).forEach(function (name) {
        if (name !== '.' && name !== '..') FS.unlink(dataDir + '/' + name);
      });
      console.error('Preferences: the saved progress could not be read from IndexedDB (' + (err.name || err) + ': '
        + (err.message || '') + '); playing on without saving, and the saved progress is left as it is');
      done();
    }
    attempt(1);
  }

  // The game asks these: what keeps the progress from IndexedDB (Problem), and to try again now.
  Module.letterloomMirrorProblem = function () { return store.problem; };
  Module.letterloomRetryMirror = function () {
    if (store.problem === Problem.full || store.problem === Problem.failing) writeBack(true);
  };
  // After a frame: whether it changed the store and its write-back can be waited for; the wait.
  Module.letterloomStoreWaiting = function () {
    if (!window.letterloom.ready || !store.db || store.problem !== Problem.none || !hasStorePending()) return false;
    // A write-back that hangs is not waited for at every frame.
    return !(store.running && performance.now() - store.startedAt > holdLimitMs);
  };
  Module.letterloomHoldForStore = function () {
    if (store.flushQueued) {
      store.flushQueued = false;
      if (store.running) copyStore(store.sequence + 1);
      writeBack(false);
    }
    if (!hasStorePending()) return Promise.resolve();
    store.holding = true;
    return new Promise(function (resolve) {
      store.waiters.push(resolve);
      setTimeout(resolve, holdLimitMs);
    }).then(function () { store.holding = false; });
  };

  // Leaving the page writes back whatever is still waiting (the last frames before a close).
  function leaving() {
    if (typeof FS !== 'undefined' && store.db) writeBack(true);
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') leaving();
  });
  window.addEventListener('pagehide', leaving);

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
