// The game's side of the page, run inside the emscripten module before main.
//  - One tab: a lease in IndexedDB, kept fresh by a heartbeat and asked for over a
//    BroadcastChannel, lets one tab of the game play and save; another says it is open elsewhere.
//  - The data folder /data lives in IndexedDB: loaded before the game starts (the settings store
//    reads it at once), written back after each durable write, when the page is hidden and when
//    it goes away.
//  - Sound starts in the first touchend, click or keydown (the gestures a browser lets an audio
//    context resume in) and pauses while the page is hidden.
//  - The phone's back button or gesture reaches the game as its back key, through a history
//    entry that guards the page.
//  - In portrait the game waits (its frame loop is held) and the page asks to turn the phone.
//  - Hidden, the game goes to the background, as an app on a phone; a lost WebGL context
//    restarts it cleanly once the browser gives the context back.
'use strict';

var shatterPage = {
  tab: (function () {
    // Kept across reloads of the same tab, so a reload takes its own lease back at once.
    var id = null;
    try {
      id = sessionStorage.getItem('shatter-tab');
      if (!id) {
        id = Math.random().toString(36).slice(2) + Date.now().toString(36);
        sessionStorage.setItem('shatter-tab', id);
      }
    } catch (e) {
      id = Math.random().toString(36).slice(2);
    }
    return id;
  })(),
  instance: Math.random().toString(36).slice(2),
  leaseHeld: false,
  ended: false,
  audioUnlocked: false,
  heldForPortrait: false,
  contextLost: false,
};

// ---- One tab ------------------------------------------------------------------------------
var kLeaseMs = 5000;
var kHeartbeatMs = 1000;

function openLeaseDb(done) {
  var request;
  try {
    request = indexedDB.open('shatter-range-lease', 1);
  } catch (e) {
    done(null);
    return;
  }
  request.onupgradeneeded = function () { request.result.createObjectStore('lease'); };
  request.onsuccess = function () { done(request.result); };
  request.onerror = function () { done(null); };
}

// Takes the lease, or keeps it: true when this tab holds it afterwards. One readwrite
// transaction, so two tabs that try at once cannot both win.
function claimLease(db, done) {
  var transaction = db.transaction('lease', 'readwrite');
  var store = transaction.objectStore('lease');
  var result = false;
  var get = store.get('holder');
  get.onsuccess = function () {
    var holder = get.result;
    var ours = holder && holder.tab === shatterPage.tab;
    var expired = !holder || Date.now() - holder.at > kLeaseMs;
    // Kept only while nobody took it over; taken when free or left to expire.
    result = shatterPage.leaseHeld ? ours || !holder : ours || expired;
    if (result) {
      store.put({ tab: shatterPage.tab, at: Date.now() }, 'holder');
    }
  };
  transaction.oncomplete = function () { done(result); };
  transaction.onerror = transaction.onabort = function () { done(false); };
}

// Asks a playing tab to answer over the channel, then tries for the lease; until this tab
// holds it (the other one plays on, or a closed or crashed one's lease has not run out yet) it
// says the game is open elsewhere and asks again every heartbeat. Calls done(storage)
// once this tab may play: storage false when there is no IndexedDB.
function startLease(done) {
  var channel = typeof BroadcastChannel !== 'undefined' ? new BroadcastChannel('shatter-range') : null;
  var answered = false;
  if (channel) {
    channel.onmessage = function (event) {
      if (event.data.type === 'who' && shatterPage.leaseHeld && !shatterPage.ended) {
        channel.postMessage({ type: 'here', instance: shatterPage.instance });
      } else if (event.data.type === 'here' && event.data.instance !== shatterPage.instance) {
        answered = true;
      }
    };
  }
  openLeaseDb(function (db) {
    if (!db) {
      // No IndexedDB (private browsing in some browsers): the game plays without saving.
      done(false);
      return;
    }
    shatterPage.leaseDb = db;
    var toldElsewhere = false;
    function waitForLease() {
      if (!toldElsewhere) {
        toldElsewhere = true;
        Module.shatterOpenElsewhere(true);
      }
      setTimeout(attempt, kHeartbeatMs);
    }
    function play() {
      shatterPage.leaseHeld = true;
      shatterPage.heartbeat = setInterval(function () {
        claimLease(db, function (still) {
          if (!still && shatterPage.leaseHeld) {
            shatterPage.leaseHeld = false;
            clearInterval(shatterPage.heartbeat);
            Module.shatterOpenElsewhere(false);
            Browser.mainLoop.pause();
          }
        });
      }, kHeartbeatMs);
      done(true);
    }
    function attempt() {
      answered = false;
      if (channel) {
        channel.postMessage({ type: 'who', instance: shatterPage.instance });
      }
      // Give a playing tab time to answer over the channel.
      setTimeout(function () {
        if (answered) {
          waitForLease();
          return;
        }
        claimLease(db, function (held) {
          if (held) {
            play();
          } else {
            waitForLease();
          }
        });
      }, channel ? 250 : 0);
    }
    attempt();
  });
}

// Gives the lease up once this tab has ended its run (quit, or the page going away), so another
// tab, or this one reloaded, starts at once rather than when the lease runs out.
function releaseLease() {
  if (!shatterPage.leaseHeld) {
    return;
  }
  shatterPage.leaseHeld = false;
  clearInterval(shatterPage.heartbeat);
  var store = shatterPage.leaseDb.transaction('lease', 'readwrite').objectStore('lease');
  var get = store.get('holder');
  get.onsuccess = function () {
    if (get.result && get.result.tab === shatterPage.tab) {
      store.delete('holder');
    }
  };
}

// ---- The data folder ----------------------------------------------------------------------
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  addRunDependency('shatter-data');
  startLease(function (storage) {
    if (!storage) {
      Module.shatterStorageFailed('IndexedDB is not available');
      removeRunDependency('shatter-data');
      return;
    }
    FS.mount(IDBFS, {}, '/data');
    FS.syncfs(true, function (error) {
      if (error) {
        Module.shatterStorageFailed(error);
      } else {
        Module.shatterLoaded();
      }
      removeRunDependency('shatter-data');
    });
  });
});

// Writes the data folder to IndexedDB, only while this tab holds the lease. Each write is one
// transaction, asked for in full before persist returns (no read of IndexedDB first): the page
// may be going away (a reload, a closed tab), and then no later callback runs, while the
// browser still commits what was asked for. IndexedDB runs one tab's transactions in order, so
// a write asked for while another runs lands after it; and each lands whole or not at all.
Module.shatterPersist = (function () {
  var kStore = 'FILE_DATA';  // IDBFS's own layout: one record per path, as it loads them
  // What IndexedDB holds once the writes asked for so far land: path -> modification time in
  // ms. null: not known (before the load, or after a failed write), so the next write puts
  // every file and deletes every other record.
  var held = null;
  var askedAt = 0;  // Date.now() when the last write was asked for
  var running = 0;
  var waiting = [];
  // Calls done once every write asked for so far is in IndexedDB (at once when none is).
  Module.shatterWhenPersisted = function (done) {
    if (running) {
      waiting.push(done);
    } else {
      done();
    }
  };
  // After the load the folder holds what IndexedDB does.
  Module.shatterLoaded = function () {
    held = localTimes();
  };
  function mount() {
    return FS.lookupPath('/data').node.mount;
  }
  function localTimes() {
    var times = {};
    IDBFS.getLocalSet(mount(), function (error, local) {
      if (error) {
        throw error;
      }
      Object.keys(local.entries).forEach(function (path) {
        times[path] = local.entries[path].timestamp.getTime();
      });
    });
    return times;
  }
  // Counts a copy done; a write's own end (not: nothing was left to write) lets the waiting go.
  function finished(error, nothingToWrite) {
    if (error) {
      console.error('[error] cannot save the data folder to IndexedDB: ' + error);
      held = null;
    }
    Module.shatterPersisted = (Module.shatterPersisted || 0) + 1;
    if (!nothingToWrite && --running === 0) {
      waiting.splice(0).forEach(function (done) { done(); });
    }
  }
  function persist() {
    var db = IDBFS.dbs['/data'];
    if (!shatterPage.leaseHeld || !db) {
      return;
    }
    var now;
    try {
      now = localTimes();
    } catch (error) {
      console.error('[error] cannot read the data folder to save it: ' + error);
      return;
    }
    var before = held;
    // A file changed within the millisecond of the last write keeps its time: put it again.
    var since = askedAt;
    var puts = Object.keys(now).filter(function (path) {
      return !before || before[path] !== now[path] || now[path] >= since;
    });
    var deletes = before ? Object.keys(before).filter(function (path) { return !(path in now); }) : [];
    if (before && !puts.length && !deletes.length) {
      // IndexedDB has the folder as it is once the writes under way land: that copy is done.
      Module.shatterWhenPersisted(function () { finished(null, true); });
      return;
    }
    var transaction;
    try {
      transaction = db.transaction([kStore], 'readwrite');
      var store = transaction.objectStore(kStore);
      puts.sort().forEach(function (path) {
        IDBFS.loadLocalEntry(path, function (error, entry) {
          if (error) {
            throw error;
          }
          store.put(entry, path);
        });
      });
      deletes.forEach(function (path) { store.delete(path); });
      if (!before) {
        var keys = store.getAllKeys();
        keys.onsuccess = function () {
          keys.result.filter(function (path) { return !(path in now); })
            .forEach(function (path) { store.delete(path); });
        };
      } else if (transaction.commit) {
        transaction.commit();  // nothing more to ask: the browser need not wait for this page
      }
    } catch (error) {
      if (transaction) {
        try { transaction.abort(); } catch (ignored) {}
      }
      console.error('[error] cannot save the data folder to IndexedDB: ' + error);
      held = null;
      return;
    }
    held = now;
    askedAt = Date.now();
    ++running;
    transaction.oncomplete = function () { finished(null); };
    transaction.onabort = function () { finished(transaction.error || 'the write was aborted'); };
  }
  return persist;
})();

// ---- Sound --------------------------------------------------------------------------------
function audioContexts() {
  var found = [];
  if (typeof AL !== 'undefined' && AL.contexts) {
    for (var id in AL.contexts) {
      if (AL.contexts[id] && AL.contexts[id].audioCtx) {
        found.push(AL.contexts[id].audioCtx);
      }
    }
  }
  return found;
}
Module.shatterAudioState = function () {
  var contexts = audioContexts();
  return contexts.length ? contexts[0].state : 'none';
};

function onGesture() {
  shatterPage.audioUnlocked = true;
  if (document.visibilityState === 'visible') {
    audioContexts().forEach(function (context) { context.resume(); });
  }
  guardHistory();
  enterFullscreen();
}
['touchend', 'click', 'keydown'].forEach(function (type) {
  window.addEventListener(type, onGesture, true);
});

// ---- Fullscreen, landscape ----------------------------------------------------------------
function enterFullscreen() {
  var root = document.documentElement;
  if (document.fullscreenElement || !root.requestFullscreen || !matchMedia('(pointer: coarse)').matches) {
    return;
  }
  root.requestFullscreen({ navigationUI: 'hide' }).then(function () {
    if (screen.orientation && screen.orientation.lock) {
      return screen.orientation.lock('landscape');
    }
  }).catch(function () {});  // refused: the game plays in the page as it is
}

function holdForPortrait() {
  var portrait = window.innerHeight > window.innerWidth;
  if (portrait === shatterPage.heldForPortrait || shatterPage.ended) {
    return;
  }
  shatterPage.heldForPortrait = portrait;
  Module.shatterPortrait(portrait);
  if (!runtimeInitialized || !Browser.mainLoop.func) {
    return;
  }
  if (portrait) {
    Browser.mainLoop.pause();
  } else {
    Browser.mainLoop.resume();
  }
}
window.addEventListener('resize', holdForPortrait);
window.addEventListener('orientationchange', holdForPortrait);
Module.postRun = Module.postRun || [];
Module.postRun.push(holdForPortrait);

// ---- The back key -------------------------------------------------------------------------
var guarded = false;
function guardHistory() {
  if (!guarded && !shatterPage.ended) {
    guarded = true;
    history.pushState({ shatterGuard: true }, '');
  }
}
window.addEventListener('popstate', function () {
  guarded = false;
  if (runtimeInitialized && !shatterPage.ended) {
    Module._shatter_back();
    guardHistory();
  }
});

// ---- Lifecycle ----------------------------------------------------------------------------
// Hidden, the game is in the background (its sound, game time and real-time waits held) and
// its data folder is saved at once: a phone may discard a hidden page without pagehide.
function sendToBackground(hidden) {
  if (runtimeInitialized && !shatterPage.ended) {
    Module._shatter_background(hidden ? 1 : 0);
  }
}
document.addEventListener('visibilitychange', function () {
  var hidden = document.visibilityState === 'hidden';
  audioContexts().forEach(function (context) {
    if (hidden) {
      context.suspend();
    } else if (shatterPage.audioUnlocked) {
      context.resume();
    }
  });
  if (!shatterPage.contextLost) {
    sendToBackground(hidden);
  }
});
window.addEventListener('pagehide', function () {
  if (runtimeInitialized && !shatterPage.ended) {
    Module._shatter_quit();
  }
});
// A page restored from the back/forward cache after pagehide has quit: start it afresh.
window.addEventListener('pageshow', function (event) {
  if (event.persisted && shatterPage.ended) {
    location.reload();
  }
});
Module.shatterMarkEnded = function () {
  shatterPage.ended = true;
  releaseLease();
};
Module.shatterFrameNumber = function () { return Browser.mainLoop.currentFrameNumber; };

// ---- A lost picture -----------------------------------------------------------------------
// The browser may take the WebGL context away (a GPU reset, too many tabs). The game holds in
// the background with its progress saved; when the context comes back it restarts cleanly
// (every GL object it made is gone), by the orderly quit and a reload once the data folder is
// in IndexedDB.
Module.canvas.addEventListener('webglcontextlost', function (event) {
  event.preventDefault();  // asks the browser to give the context back
  if (shatterPage.contextLost || shatterPage.ended) {
    return;
  }
  shatterPage.contextLost = true;
  sendToBackground(true);
  Module.shatterContextLost();
}, false);
Module.canvas.addEventListener('webglcontextrestored', function () {
  if (!shatterPage.contextLost) {
    return;
  }
  if (runtimeInitialized && !shatterPage.ended) {
    Module._shatter_quit();
  }
  Module.shatterWhenPersisted(function () { location.reload(); });
}, false);
