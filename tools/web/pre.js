// The page's side of the game: data folder in IndexedDB and its flush when the page is hidden,
// command line from the address, input handled inside the browser's handlers, fullscreen, the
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

// Copies of the data folder to IndexedDB. A request during a copy makes one more after it;
// `now` (the page is being hidden or closed) starts one at once. Only the newest copy to
// finish confirms the game's writes: the ones before it may miss a later write.
Module.zirkaSavesStored = 0;
Module.zirkaSyncRuns = 0;
Module.zirkaPersist = function (now) {
  if (Module.zirkaSyncing && !now) {
    Module.zirkaSyncAgain = true;
    return;
  }
  Module.zirkaSyncing = true;
  Module.zirkaSyncAgain = false;
  var run = ++Module.zirkaSyncRuns;
  FS.syncfs(false, function (err) {
    if (run !== Module.zirkaSyncRuns) return;
    Module.zirkaSyncing = false;
    if (Module.zirkaSyncAgain) {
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

// A hidden tab runs no frames and may be closed without another word: the game goes to the
// background at once (it writes its record), and what is waiting goes to the storage now.
(function () {
  function hidden(on) {
    if (!Module.calledRun || !Module._zirka_web_page_hidden) return;
    Module._zirka_web_page_hidden(on ? 1 : 0);
    if (on && Module.zirkaSyncAgain) Module.zirkaPersist(true);
  }
  document.addEventListener('visibilitychange', function () {
    hidden(document.visibilityState === 'hidden');
  });
  window.addEventListener('pagehide', function () { hidden(true); });
  window.addEventListener('pageshow', function (e) {
    if (e.persisted) hidden(document.visibilityState === 'hidden');
  });
})();

// Set up once the game's window exists, so that these run after SDL's own handlers of the same
// events: a release or a key plays its frame at once, inside the browser's handler (a
// fullscreen request is only granted there).
Module.zirkaListenForInput = function () {
  function now() {
    if (Module._zirka_web_input_now) Module._zirka_web_input_now();
  }
  document.addEventListener('mouseup', now);
  Module.canvas.addEventListener('touchend', now);
  window.addEventListener('keydown', function (e) {
    if (e.key === 'F11') e.preventDefault();  // the game's own fullscreen, not the browser's
    now();
  });
};

// Fullscreen of the whole page. A request still unanswered counts as on.
Module.zirkaFullscreenAsked = false;
Module.zirkaIsFullscreen = function () {
  return !!(document.fullscreenElement || document.webkitFullscreenElement) ||
    Module.zirkaFullscreenAsked;
};
Module.zirkaSetFullscreen = function (on) {
  var root = document.documentElement;
  if (!on) {
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen();
    else if (document.webkitFullscreenElement && document.webkitExitFullscreen) document.webkitExitFullscreen();
    return;
  }
  var ask = root.requestFullscreen || root.webkitRequestFullscreen;
  if (!ask) {
    console.log('Web: this browser has no fullscreen');
    return;
  }
  Module.zirkaFullscreenAsked = true;
  function answered(err) {
    Module.zirkaFullscreenAsked = false;
    if (err) console.log('Web: fullscreen was refused (' + err + ')');
  }
  var asked = ask.call(root, { navigationUI: 'hide' });
  if (asked && asked.then) asked.then(function () { answered(); }, answered);
  else answered();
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
