// The page's side of the game: data folder in IndexedDB, command line from the address, the
// audio start on the first gesture, share, save export and import.
/* global Module, FS, ENV, IDBFS, addRunDependency, removeRunDependency */
var zirkaDataDir = '/zirka';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.ZIRKA_ASSETS_DIR = '/assets';
  ENV.ZIRKA_DATA_DIR = zirkaDataDir;
  ENV.LANG = (navigator.language || 'en').replace('-', '_') + '.UTF-8';
  // "?env=NAME=VALUE,...": environment of the game (SDL_RENDER_DRIVER=software, say).
  (new URLSearchParams(window.location.search).get('env') || '').split(',').forEach(function (kv) {
    var eq = kv.indexOf('=');
    if (eq > 0) ENV[kv.slice(0, eq)] = kv.slice(eq + 1);
  });
  FS.mkdir(zirkaDataDir);
  FS.mount(IDBFS, {}, zirkaDataDir);
  // The game reads its save only after the browser's copy is in place.
  addRunDependency('zirka-data');
  FS.syncfs(true, function (err) {
    if (err) console.log('Web: the browser storage cannot be read (' + err + '); playing without it');
    removeRunDependency('zirka-data');
  });
});

// "?args=--open%20Menu%20--lang%20de": the desktop game's options, for testing and links.
(function () {
  var args = new URLSearchParams(window.location.search).get('args');
  Module.arguments = args ? args.split(' ').filter(function (a) { return a.length > 0; }) : [];
})();

// "relay=1": the autoplay bot's touches come out to the page's test (zirkaRelayed) instead of
// going into the game, and the test plays them back as real pointer input.
Module.zirkaRelayPointers = new URLSearchParams(window.location.search).get('relay') === '1';
Module.zirkaRelayed = [];

// Copies of the data folder to IndexedDB, one at a time; a request during a copy makes one more.
Module.zirkaSavesStored = 0;
Module.zirkaPersist = function () {
  if (Module.zirkaSyncing) {
    Module.zirkaSyncAgain = true;
    return;
  }
  Module.zirkaSyncing = true;
  FS.syncfs(false, function (err) {
    Module.zirkaSyncing = false;
    if (Module.zirkaSyncAgain) {
      Module.zirkaSyncAgain = false;
      Module.zirkaPersist();
      return;
    }
    if (err) {
      console.log('Web: saving to the browser storage failed (' + err + ')');
    } else {
      Module.zirkaSavesStored++;
      console.log('Web: saved to the browser storage');
    }
    // The game's save counts as done only now (a refusal is a failed write, tried again).
    if (Module._zirka_web_storage_kept) Module._zirka_web_storage_kept(err ? 0 : 1);
    if (Module.zirkaAfterSync) {
      var then = Module.zirkaAfterSync;
      Module.zirkaAfterSync = null;
      then(err);
    }
  });
};

function zirkaDownload(name, bytes, type) {
  var url = URL.createObjectURL(new Blob([bytes], { type: type }));
  var a = document.createElement('a');
  a.href = url;
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
}

Module.zirkaShare = function (path, text) {
  try {
    zirkaDownload(path.split('/').pop() || 'zirka.png', FS.readFile(path), 'image/png');
  } catch (e) {
    console.log('Web: the shared picture cannot be read (' + e + ')');
  }
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).catch(function () {
      console.log('Web: the clipboard refused the text: ' + text);
    });
  }
};

// The save file, the same one the desktop game keeps in its data folder ("save.dat").
Module.zirkaExportSave = function () {
  try {
    zirkaDownload('save.dat', FS.readFile(zirkaDataDir + '/save.dat'), 'application/gzip');
    console.log('Web: save file exported');
  } catch (e) {
    console.log('Web: there is no save file to export yet');
  }
};

Module.zirkaImportSave = function (bytes) {
  var data = new Uint8Array(bytes);
  var ptr = Module._malloc(data.length);
  Module.HEAPU8.set(data, ptr);
  var ok = Module._zirka_web_import_save(ptr, data.length);
  Module._free(ptr);
  if (!ok) return false;
  // Reloaded once the browser's storage holds the imported file.
  Module.zirkaAfterSync = function () { window.location.reload(); };
  Module.zirkaPersist();
  return true;
};

Module.zirkaPickSave = function () {
  var input = document.createElement('input');
  input.type = 'file';
  input.accept = '.dat,application/gzip';
  input.onchange = function () {
    if (!input.files.length) return;
    input.files[0].arrayBuffer().then(function (b) {
      if (!Module.zirkaImportSave(b)) window.alert('This file is not a Zirka save.');
    });
  };
  input.click();
};

// Browsers start sound only after a gesture: the audio context is resumed on the first one.
(function () {
  function resume() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerdown', 'touchend', 'keydown'].forEach(function (type) {
    window.addEventListener(type, resume, { capture: true });
  });
})();

// Ctrl+Shift+E exports the save file, Ctrl+Shift+O imports one.
window.addEventListener('keydown', function (e) {
  if (!e.ctrlKey || !e.shiftKey) return;
  if (e.code === 'KeyE') {
    e.preventDefault();
    Module.zirkaExportSave();
  } else if (e.code === 'KeyO') {
    e.preventDefault();
    Module.zirkaPickSave();
  }
}, { capture: true });
