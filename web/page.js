// The page around the game: loads the pictures and sounds, fits the canvas to the screen, turns
// the browser's pointer, visibility and resize events into the game's, registers the service
// worker for offline play, and offers a read-only view of the game as window.tessaly.
"use strict";

(function () {
  const assets = self.TESSALY_ASSETS || { art: [], sounds: [], version: "dev" };
  const canvas = document.getElementById("game");
  const status = document.getElementById("status");
  const AudioContextClass = window.AudioContext || window.webkitAudioContext;

  const tessaly = {
    canvas: canvas,
    images: {},
    slices: {},
    sounds: {},
    // The AudioContext, made after the first frame: a browser's first one costs tens of ms.
    audio: null,
    hasAudio: !!AudioContextClass,
    shared: [],
    clipboard: "",
    firstFrameMs: null,
    onFrame: function (frame) {
      if (frame === 1) {
        // performance.now() counts from the start of the navigation.
        tessaly.firstFrameMs = performance.now();
        performance.mark("tessaly-first-frame");
        status.textContent = "";
        setTimeout(startAudio, 0);
      }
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
    // A phone in portrait uses all of its screen; a wider window shows a portrait column of the
    // desktop window's shape (9:16) at most.
    const cssW = Math.min(availW, availH * 9 / 16);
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
      if (!Module._tessaly_pointer)
        return;
      event.preventDefault();
      if (action === 0) {
        try { canvas.setPointerCapture(event.pointerId); } catch (e) { /* not capturable */ }
      }
      // Browsers let sound start only from a gesture (Safari only from the end of a touch).
      const audio = tessaly.audio;
      if (action !== 1 && audio && audio.state === "suspended" && !document.hidden)
        audio.resume();
      const [x, y] = toCanvas(event);
      Module._tessaly_pointer(action, x, y, event.pointerId);
    };
  }
  canvas.addEventListener("pointerdown", pointer(0));
  canvas.addEventListener("pointermove", pointer(1));
  canvas.addEventListener("pointerup", pointer(2));
  canvas.addEventListener("pointercancel", pointer(2));
  canvas.addEventListener("contextmenu", (e) => e.preventDefault());
  document.addEventListener("touchmove", (e) => e.preventDefault(), { passive: false });

  // --- the application's pause: hidden page, and the save when it goes away.
  document.addEventListener("visibilitychange", function () {
    if (Module._tessaly_visibility)
      Module._tessaly_visibility(document.hidden ? 1 : 0);
  });
  window.addEventListener("pagehide", function () {
    if (Module._tessaly_pagehide)
      Module._tessaly_pagehide();
  });

  // --- offline play
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(function (e) {
      console.error("Offline play: the service worker could not be registered: " + e);
    });
  }

  // --- loading: every picture and sound first, so the first frame shows the finished board.
  function loadImage(name) {
    return new Promise(function (resolve) {
      const img = new Image();
      img.onload = function () { tessaly.images[name] = img; resolve(); };
      img.onerror = function () {
        console.error("Art: art/" + name + ".png could not be loaded");
        resolve();
      };
      img.src = "art/" + name + ".png";
    });
  }
  function loadSound(name) {
    return fetch("sounds/" + name + ".wav")
      .then(function (r) {
        if (!r.ok)
          throw new Error("HTTP " + r.status);
        return r.arrayBuffer();
      })
      .then(function (buffer) {
        tessaly.sounds[name] = buffer;
        if (tessaly.onSound)
          tessaly.onSound(name);
      })
      .catch(function (e) {
        tessaly.soundNames.splice(tessaly.soundNames.indexOf(name), 1);
        console.error("Sound: sounds/" + name + ".wav: " + e);
      });
  }


  // art/slices.txt: "name left bottom right top [units]" a line, '#' starts a comment.
  function loadSlices() {
    if (!assets.slices)
      return Promise.resolve();
    return fetch("art/slices.txt").then((r) => r.ok ? r.text() : "").then(function (text) {
      const slices = {};
      text.split("\n").forEach(function (raw, i) {
        const line = raw.replace(/#.*/, "").trim();
        if (!line)
          return;
        const f = line.split(/\s+/);
        const n = f.slice(1, 5).map(Number);
        if (f.length < 5 || n.some((v) => !(v >= 0))) {
          console.error("art/slices.txt line " + (i + 1) + ": expected a name and four borders, skipped");
          return;
        }
        const units = f.length > 5 && Number(f[5]) > 0 ? Number(f[5]) : 1;
        slices[f[0]] = { left: n[0], bottom: n[1], right: n[2], top: n[3], units: units };
      });
      tessaly.slices = slices;
    }).catch((e) => console.error("art/slices.txt: " + e));
  }

  // The program loads and compiles while the pictures arrive; it starts once they are all here
  // (so the first frame shows the finished board). Sounds keep arriving after the start.
  tessaly.soundNames = assets.sounds.slice();
  const pictures = Promise.all(assets.art.map(loadImage).concat([loadSlices()]));
  assets.sounds.forEach(loadSound);
  Module.preRun = [function () {
    addRunDependency("tessaly-pictures");
    pictures.then(function () { removeRunDependency("tessaly-pictures"); });
  }];
  function startGame() {
    if (typeof WebAssembly !== "object") {
      status.textContent = "This browser cannot run Tessaly (no WebAssembly).";
      return;
    }
    const script = document.createElement("script");
    script.src = "tessaly.js";
    script.onerror = function () { status.textContent = "Tessaly could not be loaded."; };
    document.body.appendChild(script);
  }

  // --- one tab plays at a time: two would each save their own game over the other's. The tab
  // that holds the lock plays; another says so and offers to play there instead, which takes the
  // lock (the first tab then stops saving and says so in turn).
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
      text.textContent = "Tessaly is open in another tab.";
      const button = document.createElement("button");
      button.id = "play-here";
      button.textContent = "Play here";
      notice.append(text, button);
      canvas.parentElement.appendChild(notice);
    }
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
        status.textContent = "Loading…";
        startGame();
      });
    };
  }
  if (navigator.locks && navigator.locks.request) {
    holdPlay({ ifAvailable: true }).then(function (held) {
      if (held)
        startGame();
      else
        showElsewhere(false);
    });
  } else {
    startGame();  // no locks in this browser: the store's merged saves still keep the best score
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
      if (!Module._tessaly_state)
        return null;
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
