// The game's side of the page, run inside the emscripten module before main: the data folder
// /data lives in IndexedDB and is loaded before the game starts (the settings store reads it
// at once), then written back when the page is hidden or goes away.
'use strict';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('shatter-data');
  FS.syncfs(true, function (error) {
    if (error) {
      Module.shatterStorageFailed(error);
    }
    removeRunDependency('shatter-data');
  });
});

// Writes the data folder to IndexedDB; one write at a time, a request meanwhile runs after it.
Module.shatterPersist = (function () {
  var busy = false;
  var again = false;
  function persist() {
    if (busy) {
      again = true;
      return;
    }
    busy = true;
    FS.syncfs(false, function (error) {
      busy = false;
      if (error) {
        console.error('[error] cannot save the data folder to IndexedDB: ' + error);
      }
      if (again) {
        again = false;
        persist();
      }
    });
  }
  return persist;
})();

document.addEventListener('visibilitychange', function () {
  if (document.visibilityState === 'hidden' && runtimeInitialized) {
    Module.shatterPersist();
  }
});
window.addEventListener('pagehide', function () {
  if (runtimeInitialized) {
    Module._shatter_quit();
    Module.shatterPersist();
  }
});
