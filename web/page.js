// The page around the game: loads the pictures and sounds (through web/load.js), fits the canvas
// to the screen, turns the browser's pointer, visibility and resize events into the game's,
// registers the service worker for offline play, and offers a read-only view of the game as
// window.tessaly.
"use strict";

(function () {
  const assets = self.TESSALY_ASSETS || { art: [], sounds: [], version: "dev" };
  const canvas = document.getElementById("game");
  const status = document.getElementById("status");
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;
  const load = self.TessalyLoad;

  // The page's own texts in the game's language: the one the player chose (the store's
  // "userlanguage"), else the browser's first, as the game picks it on a first start
  // (platform/web/web_services.cpp names the languages of the tags), else English. The texts come
  // from the game's text files (assets.js, made by the build).
  const TAG_LANGUAGES = { nl: "Dutch", en: "English", fr: "French", de: "German", it: "Italian",
                          ja: "Japanese", ko: "Korean", pl: "Polish", pt: "Portuguese",
                          ru: "Russian", es: "Spanish", tr: "Turkish" };
  function pageLanguage() {
    const tables = assets.texts || {};
    try {
      const chosen = JSON.parse(localStorage.getItem("tessaly.prefs") || "{}").userlanguage;
      // The game reads a stored name in any letter case.
      const named = typeof chosen === "string" &&
        Object.keys(tables).find((n) => n.toLowerCase() === chosen.toLowerCase());
      if (named)
        return named;
    } catch (e) { /* no store, or a damaged one: the game says so when it starts */ }
    const tag = ((navigator.languages && navigator.languages[0]) || navigator.language || "")
      .toLowerCase().replace(/_/g, "-");
    const primary = tag.split("-")[0];
    const name = primary === "zh" ? (/-(hant|tw|hk|mo)/.test(tag) ? "ChineseTW" : "Chinese")
      : TAG_LANGUAGES[primary];
    return tables[name] ? name : "English";
  }
  const LANGUAGE_TAGS = { Chinese: "zh-Hans", ChineseTW: "zh-Hant" };
  for (const tag in TAG_LANGUAGES)
    LANGUAGE_TAGS[TAG_LANGUAGES[tag]] = tag;
  function pageText(key) {
    const tables = assets.texts || {};
    return (tables[pageLanguage()] || {})[key] || (tables.English || {})[key] || key;
  }
  // The status line says that text, marked with its language.
  function showStatus(key) {
    status.lang = LANGUAGE_TAGS[pageLanguage()] || "en";
    status.textContent = pageText(key);
  }
  // The page itself says "Loading…" in English, for the moment before this script.
  showStatus("TxtLoading");

  const tessaly = {
    canvas: canvas,
    started: false,  // true once the program has run its start (this page holds the play)
    images: {},
    // Pictures of a sheet still on its way, and those the game asked for before they came.
    pendingImages: {},
    drawnBeforeLoaded: new Set(),
    // Go up when a sheet of pictures arrives, and when the canvas comes back blank (web_canvas.js).
    picturesVersion: 0,
    canvasVersion: 0,
    slices: {},
    sounds: {},
    // The AudioContext, made at the end of the first touch or at the first key: a browser's
    // first one costs tens of ms.
    audio: null,
    // performance.now() of the latest press or game key: the sounds the game asks for after it,
    // before the AudioContext is made or their clips decoded, play once they are (web_audio.js).
    gestureAt: undefined,
    hasAudio: !!AudioContextClass,
    // False when the browser decodes none of the sound files' formats: the game plays silent.
    decodesSounds: load.canDecodeSounds(),
    // The texts' fonts: the system's, which cover every language the game ships.
    fontFamily: 'system-ui, -apple-system, "Segoe UI", Roboto, "Noto Sans", "Noto Sans CJK SC", ' +
                '"PingFang SC", "Hiragino Sans", "DejaVu Sans", sans-serif',
    shared: [],
    clipboard: "",
    firstFrameMs: null,
    onFrame: function (frame) {
      // The first frame shown: usually the game's first, unless a later one came before the
      // first's painting in parts was done (platform/web/web_backend.h, StagePaint).
      if (tessaly.firstFrameMs === null) {
        // performance.now() counts from the start of the navigation.
        tessaly.firstFrameMs = performance.now();
        performance.mark("tessaly-first-frame");
        status.textContent = "";
        setTimeout(afterFirstFrame, 0);
      }
      if (tessaly.onMirrorFrame)
        tessaly.onMirrorFrame();  // the screen reader's mirror follows (web/mirror.js)
    },
  };

  window.Module = {
    tessaly: tessaly,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    onAbort: function (what) {
      status.textContent = "Tessaly stopped: " + what;
    },
  };

  // What waits for the board to be drawn: the other pictures, the sounds and the offline copy,
  // each started in a task of its own so that none holds the page up for long. The sounds'
  // AudioContext waits for the end of the first touch or the first key (startAudio): a
  // browser's first one costs tens of milliseconds, and none plays before a gesture anyway.
  function afterFirstFrame() {
    const steps = [() => load.morePictures(tessaly, assets), startMirror, otherWords,
                   () => load.sounds(tessaly), registerWorker];
    (function next() {
      steps.shift()();
      if (steps.length)
        setTimeout(next, 0);
    })();
  }

  function otherWords() {
    for (const name in assets.texts || {})
      if (name !== "English" && name !== startLanguage)
        load.words(tessaly, name);
  }

  // The game for screen readers (web/mirror.js): fetched after the first frame, and built then.
  function startMirror() {
    const script = document.createElement("script");
    script.src = "mirror.js";
    script.onload = function () { self.TessalyMirror.start(tessaly, canvas); };
    script.onerror = function () {
      console.error("Screen readers: mirror.js could not be loaded; the board is not mirrored");
    };
    document.body.appendChild(script);
  }

  function startAudio() {
    if (!AudioContextClass || tessaly.audio)
      return;
    tessaly.audio = new AudioContextClass();
    if (document.hidden)
      tessaly.audio.suspend();
    if (tessaly.onAudio)
      tessaly.onAudio();
  }

  // --- the canvas: a portrait stage in CSS pixels, drawn in device pixels.
  function fit() {
    const stage = canvas.parentElement.getBoundingClientRect();
    const style = getComputedStyle(canvas.parentElement);
    const padX = parseFloat(style.paddingLeft) + parseFloat(style.paddingRight);
    const padY = parseFloat(style.paddingTop) + parseFloat(style.paddingBottom);
    const availW = Math.max(1, stage.width - padX);
    const availH = Math.max(1, stage.height - padY);
    // A phone in portrait uses all of its screen, a taller window a portrait column of the
    // desktop window's shape (9:16) at most. A window wider than tall (a phone on its side) gets
    // the game's side-by-side arrangement, 16:9 at most.
    const cssW = availW > availH ? Math.min(availW, availH * 16 / 9)
                                 : Math.min(availW, availH * 9 / 16);
    const cssH = availH;
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = cssW + "px";
    canvas.style.height = cssH + "px";
    const w = Math.max(1, Math.round(cssW * ratio));
    const h = Math.max(1, Math.round(cssH * ratio));
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
      if (Module._tessaly_resize)
        Module._tessaly_resize();
    }
  }
  fit();
  // While the program downloads, in a task of its own: the canvas's drawing context and the
  // texts' fonts made ready, which the first frame would otherwise pay for.
  setTimeout(function () {
    const ctx = canvas.getContext("2d", { alpha: false });
    for (const weight of ["", "bold "]) {
      ctx.font = weight + "40px " + tessaly.fontFamily;
      ctx.measureText("Tessaly 0123456789");
    }
  }, 0);
  window.addEventListener("resize", fit);
  if (window.visualViewport)
    window.visualViewport.addEventListener("resize", fit);

  // --- pointer input: canvas pixels, origin upper left (the game flips y itself).
  function toCanvas(event) {
    const r = canvas.getBoundingClientRect();
    return [(event.clientX - r.left) * (canvas.width / r.width),
            (event.clientY - r.top) * (canvas.height / r.height)];
  }
  function pointer(action) {
    return function (event) {
      // No input reaches a game while another tab plays (the notice covers it, and keys pass it).
      if (!Module._tessaly_pointer || tessaly.playingElsewhere)
        return;
      event.preventDefault();
      if (action === 0) {
        tessaly.gestureAt = performance.now();  // a sound the game asks for from now on may wait
        try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* not capturable */ }
      }
      const [x, y] = toCanvas(event);
      Module._tessaly_pointer(action, x, y, event.pointerId, event.pointerType === "touch" ? 1 : 0);
      // Browsers let sound start only from a gesture (Safari only from the end of a touch). The
      // AudioContext is made at the end of the first one, after the game has its event, so that
      // making it never holds up a drag in progress.
      if (action === 2)
        startAudio();
      const audio = tessaly.audio;
      if (action !== 1 && audio && audio.state === "suspended" && !document.hidden)
        audio.resume();
    };
  }
  canvas.addEventListener("pointerdown", pointer(0));
  canvas.addEventListener("pointermove", pointer(1));
  canvas.addEventListener("pointerup", pointer(2));
  canvas.addEventListener("pointercancel", pointer(2));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  // A canvas the browser took away (memory pressure) comes back blank: the next frame paints it.
  canvas.addEventListener("contextrestored", function () {
    tessaly.canvasVersion += 1;
    if (Module._tessaly_wake)
      Module._tessaly_wake();
  });

  // --- keys: the game's own keys, by KeyboardEvent.key; the rest stay the browser's.
  const GAME_KEYS = new Set(["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Enter", " ",
                             "Tab", "Escape", "r", "R", "t", "T", "b", "B", "p", "P"]);
  document.addEventListener("keydown", (event) => {
    if (!Module._tessaly_key || tessaly.playingElsewhere || !GAME_KEYS.has(event.key) ||
        event.ctrlKey || event.metaKey || event.altKey)
      return;
    event.preventDefault();
    tessaly.gestureAt = performance.now();
    const bytes = new TextEncoder().encode(event.key + "\0");
    const p = Module._malloc(bytes.length);
    HEAPU8.set(bytes, p);
    Module._tessaly_key(p, event.shiftKey ? 1 : 0);
    Module._free(p);
    startAudio();
    if (tessaly.audio && tessaly.audio.state === "suspended" && !document.hidden)
      tessaly.audio.resume();
  });
  // One finger drags the game's pieces and never scrolls the page; two pinch-zoom it.
  // (A touchmove the browser has made uncancelable, once it scrolls or zooms, is left alone:
  // cancelling it only makes the browser write an error line.)
  document.addEventListener("touchmove", (e) => {
    if (e.cancelable && e.touches.length < 2)
      e.preventDefault();
  }, { passive: false });

  // --- the look: the system's colour scheme and contrast, which the game follows until the
  // player chooses a theme (core/theme_choice.h).
  for (const query of ["(prefers-color-scheme: dark)", "(prefers-contrast: more)",
                       "(forced-colors: active)"]) {
    const media = window.matchMedia && window.matchMedia(query);
    if (media && media.addEventListener)
      media.addEventListener("change", function () {
        if (Module._tessaly_look_changed)
          Module._tessaly_look_changed();
      });
  }

  // --- the application's pause: hidden page, and the save when it goes away.
  document.addEventListener("visibilitychange", function () {
    if (Module._tessaly_visibility)
      Module._tessaly_visibility(document.hidden ? 1 : 0);
  });
  window.addEventListener("pagehide", function () {
    if (Module._tessaly_pagehide)
      Module._tessaly_pagehide();
  });

  // --- offline play, registered after the first frame so that its copy of the files comes
  // from what the page has loaded (answered 304) instead of competing with it
  function registerWorker() {
    if (!("serviceWorker" in navigator) || location.protocol === "file:")
      return;
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).then(function (r) {
      // An install that fails (no room for the offline copy) says nothing by itself.
      const watched = new Set();
      const watch = function (worker) {
        if (!worker || watched.has(worker))
          return;
        watched.add(worker);
        worker.addEventListener("statechange", function () {
          if (worker.state === "redundant" && !r.active)
            console.error("Offline play: the game could not be kept for offline play (is the " +
                          "browser's storage full?); it plays online only");
        });
      };
      watch(r.installing);
      r.addEventListener("updatefound", function () { watch(r.installing); });
    }).catch(function (e) {
      console.error("Offline play: the service worker could not be registered: " + e);
    });
  }

  // The program loads and compiles while the pictures arrive; it starts once they are all here
  // (so the first frame shows the finished board). Sounds are fetched after the first frame.
  tessaly.soundNames = tessaly.hasAudio && tessaly.decodesSounds ? assets.sounds.slice() : [];
  // The words of the board and the moves in the language the game starts in come with the
  // program (English's are inside it); the other languages' after the first frame.
  const startLanguage = pageLanguage();
  const pictures = Promise.all([load.pictures(tessaly, assets), load.slices(tessaly, assets),
                                startLanguage !== "English" ? load.words(tessaly, startLanguage)
                                                            : null]);
  Module.preRun = [function () {
    addRunDependency("tessaly-pictures");
    pictures.then(function () { removeRunDependency("tessaly-pictures"); });
  }];
  // The store's durable copy (web/store.js) is read while the program downloads; the store reads
  // it when the program starts.
  const durable = self.TessalyStore ? self.TessalyStore.read() : Promise.resolve();
  Module.preRun.push(function () {
    addRunDependency("tessaly-durable");
    durable.then(function () { removeRunDependency("tessaly-durable"); });
  });
  tessaly.store = self.TessalyStore || null;
  // The program (tessaly.js) comes right after this script in the page.
  if (typeof WebAssembly !== "object") {
    showStatus("TxtNoWebAssembly");
    Module.onAbort = null;  // the program's own abort says less
  }

  // --- one tab plays at a time: two would each save their own game over the other's. The tab
  // that holds the lock plays; another says so and offers to play there instead, which takes the
  // lock (the first tab then stops saving and says so in turn). The program loads and compiles
  // either way, but starts only once this page holds the play.
  let playHeld;
  const play = new Promise(function (resolve) { playHeld = resolve; });
  Module.preRun.push(function () {
    addRunDependency("tessaly-play");
    play.then(function () { removeRunDependency("tessaly-play"); });
  });
  Module.postRun = (Module.postRun || []).concat([function () { tessaly.started = true; }]);
  const kPlayLock = "tessaly-play";
  // Resolves true once this page holds the play (for as long as it lives), false when another
  // page holds it and options asked only for a free lock.
  function holdPlay(options) {
    return new Promise(function (resolve) {
      navigator.locks.request(kPlayLock, options, function (lock) {
        resolve(!!lock);
        return lock ? new Promise(function () {}) : undefined;
      }).catch(function (e) {
        if (e && e.name === "AbortError")
          showElsewhere(true);  // another tab took the play
      });
    });
  }
  function showElsewhere(started) {
    tessaly.playingElsewhere = true;  // the store writes nothing more from this page
    status.textContent = "";
    let notice = document.getElementById("elsewhere");
    if (!notice) {
      notice = document.createElement("div");
      notice.id = "elsewhere";
      notice.setAttribute("role", "alertdialog");
      const text = document.createElement("p");
      const button = document.createElement("button");
      button.id = "play-here";
      notice.append(text, button);
      canvas.parentElement.appendChild(notice);
    }
    // In the language of the moment (the other tab may have changed it).
    const language = pageLanguage();
    notice.lang = LANGUAGE_TAGS[language] || "en";
    notice.querySelector("p").textContent = pageText("TxtOpenElsewhere");
    notice.querySelector("button").textContent = pageText("BtnPlayHere");
    notice.hidden = false;
    notice.querySelector("button").onclick = function () {
      holdPlay({ steal: true }).then(function () {
        if (started) {
          // This page's game is older than the store: it starts again from what is saved.
          location.reload();
          return;
        }
        notice.hidden = true;
        tessaly.playingElsewhere = false;
        showStatus("TxtLoading");
        playHeld();
      });
    };
  }
  if (navigator.locks && navigator.locks.request) {
    holdPlay({ ifAvailable: true }).then(function (held) {
      if (held)
        playHeld();
      else
        showElsewhere(false);
    });
  } else {
    playHeld();  // no locks in this browser: the store's merged saves still keep the best score
  }

  // --- the read-only view of the game, for tests and the console.
  function pageRect(r) {
    if (!r)
      return null;
    const c = canvas.getBoundingClientRect();
    const sx = c.width / canvas.width, sy = c.height / canvas.height;
    const out = { x: c.left + r.x * sx, y: c.top + r.y * sy, width: r.width * sx,
                  height: r.height * sy };
    out.centerX = out.x + out.width / 2;
    out.centerY = out.y + out.height / 2;
    if ("active" in r)
      out.active = r.active;
    return out;
  }
  window.tessaly = Object.freeze({
    version: assets.version,
    // True once the game has drawn its first frame.
    ready: function () { return tessaly.firstFrameMs !== null; },
    // Milliseconds from navigation to the first drawn frame.
    firstFrameMs: function () { return tessaly.firstFrameMs; },
    // The game's state; control rectangles are in page (CSS) pixels.
    state: function () {
      if (!Module._tessaly_state || !tessaly.started)
        return null;  // not loaded yet, or waiting for the play (another tab holds it)
      const s = JSON.parse(UTF8ToString(Module._tessaly_state()));
      for (const id in s.controls)
        s.controls[id] = pageRect(s.controls[id]);
      // Every other rectangle of the state comes under a key named "rect".
      (function convert(node) {
        if (!node || typeof node !== "object")
          return;
        for (const key in node) {
          if (key === "rect")
            node[key] = pageRect(node[key]);
          else if (key !== "controls")
            convert(node[key]);
        }
      })(s);
      return s;
    },
    // The page rectangle of the first object of that name, or null.
    rect: function (name) {
      if (!Module._tessaly_rect)
        return null;
      const bytes = new TextEncoder().encode(name + "\0");
      const p = Module._malloc(bytes.length);
      HEAPU8.set(bytes, p);
      const r = JSON.parse(UTF8ToString(Module._tessaly_rect(p)));
      Module._free(p);
      return pageRect(r);
    },
    // The text shown by the first object of that name, or null.
    text: function (name) {
      if (!Module._tessaly_text)
        return null;
      const bytes = new TextEncoder().encode(name + "\0");
      const p = Module._malloc(bytes.length);
      HEAPU8.set(bytes, p);
      const t = JSON.parse(UTF8ToString(Module._tessaly_text(p)));
      Module._free(p);
      return t;
    },
    // What the game shared (texts, pictures) and last copied, newest last.
    shared: function () { return tessaly.shared.slice(); },
    clipboard: function () { return tessaly.clipboard; },
  });
})();
