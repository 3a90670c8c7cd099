// The page's loading: the pictures from two sheets (atlas with what the first screen draws, which
// the build puts into the page itself; art/atlas-more.webp after the first frame; art/*.png where
// the browser takes no WebP) cut into one picture each, the nine-slice borders, and the sounds,
// which are fetched only after the first frame so that they never hold up the board.
"use strict";

self.TessalyLoad = (function () {
  // A picture file's bytes decoded: off the main thread (createImageBitmap of the bytes) where the
  // browser can, else through an image element.
  function decode(blob) {
    if (self.createImageBitmap)
      return createImageBitmap(blob);
    return new Promise(function (resolve, reject) {
      const img = new Image();
      const url = URL.createObjectURL(blob);
      img.onload = function () { URL.revokeObjectURL(url); resolve(img); };
      img.onerror = function () { URL.revokeObjectURL(url); reject(new Error("not decoded")); };
      img.src = url;
    });
  }

  // Loads a sheet from the first of its sources that decodes; resolves with the decoded picture,
  // or null (said once) when none does.
  function loadSheet(names) {
    let chain = Promise.reject(new Error("no file"));
    names.forEach(function (name) {
      chain = chain.catch(function () {
        return fetch(name).then(function (r) {
          if (!r.ok)
            throw new Error("HTTP " + r.status);
          return r.blob();
        }).then(decode);
      });
    });
    return chain.catch(function (e) {
      const said = names.map((n) => n.startsWith("data:") ? "the page's copy" : n);
      console.error("Art: the pictures (" + said.join(", ") + ") could not be loaded: " + e);
      return null;
    });
  }

  // One picture of the sheet: an ImageBitmap, or a canvas where the browser has none.
  function cut(sheet, x, y, w, h) {
    if (self.createImageBitmap)
      return createImageBitmap(sheet, x, y, w, h).catch(function () {
        return cutCanvas(sheet, x, y, w, h);
      });
    return Promise.resolve(cutCanvas(sheet, x, y, w, h));
  }
  function cutCanvas(sheet, x, y, w, h) {
    const c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    c.getContext("2d").drawImage(sheet, x, y, w, h, 0, 0, w, h);
    return c;
  }

  const CUTS_PER_TASK = 8;
  function nextTask() {
    return new Promise(function (resolve) { setTimeout(resolve, 0); });
  }

  // Fills tessaly.images with every picture of the sheet; resolves once all are cut.
  function loadPictures(tessaly, sheet) {
    // Decoded once, as a whole (cutting from an undecoded image decodes it for every cut). The
    // page's own copy (sheet.data, a data: URL of the WebP) stands for the WebP file; the PNG is
    // for a browser that decodes no WebP.
    const files = [sheet.data || "art/" + sheet.file + ".webp", "art/" + sheet.file + ".png"];
    return loadSheet(files).then(function (whole) {
      if (!whole)
        return;
      // A few pictures a task: cutting all of a sheet at once held a slow phone's page up for
      // tens of milliseconds.
      const names = Object.keys(sheet.pictures);
      let done = Promise.resolve();
      for (let from = 0; from < names.length; from += CUTS_PER_TASK) {
        const batch = names.slice(from, from + CUTS_PER_TASK);
        done = done.then(from ? nextTask : undefined).then(function () {
          return Promise.all(batch.map(function (name) {
            const r = sheet.pictures[name];
            return cut(whole, r[0], r[1], r[2], r[3]).then(function (picture) {
              tessaly.images[name] = picture;
              delete tessaly.pendingImages[name];
            });
          }));
        });
      }
      return done.then(function () {
        if (whole.close)
          whole.close();
      });
    });
  }

  // The folders of the themes' own pictures by the stored "Theme" (core/theme_choice.h: 0 the
  // standard theme, which has none, 1 dark, 2 high contrast).
  const THEME_FOLDERS = [null, "dark", "contrast"];

  // The theme the game starts in, as the game chooses it: the player's (the store's "Theme"),
  // else the system's preference; null for the standard one.
  function startingTheme() {
    try {
      const chosen = JSON.parse(localStorage.getItem("tessaly.prefs") || "{}").Theme;
      if (chosen === 0 || chosen === 1 || chosen === 2)
        return THEME_FOLDERS[chosen];
    } catch (e) { /* no store, or a damaged one: the game says so when it starts */ }
    const media = (q) => !!(self.matchMedia && matchMedia(q).matches);
    if (media("(prefers-contrast: more)") || media("(forced-colors: active)"))
      return "contrast";
    return media("(prefers-color-scheme: dark)") ? "dark" : null;
  }

  // A theme's own pictures (its sheet, atlas-<folder>), fetched once, the first time the game
  // draws in that theme (it draws the standard pictures meanwhile); the game draws again when
  // they are cut.
  function themePictures(tessaly, assets, folder) {
    tessaly.themeSheets = tessaly.themeSheets || {};
    if (!tessaly.themeSheets[folder]) {
      const sheet = (assets.atlas || []).find((s) => s.theme === folder);
      tessaly.themeSheets[folder] = !sheet ? Promise.resolve()
        : loadPictures(tessaly, sheet).then(function () {
          tessaly.picturesVersion += 1;
          if (self.Module && Module._tessaly_wake)
            Module._tessaly_wake();
        });
    }
    return tessaly.themeSheets[folder];
  }

  // The first sheet: what the first screen draws, with the starting theme's own pictures. The
  // names of the later sheets' pictures are pending until they arrive (drawn as nothing
  // meanwhile, never as a missing picture).
  function pictures(tessaly, assets) {
    const sheets = (assets.atlas || []).filter((s) => !s.theme);
    sheets.slice(1).forEach(function (sheet) {
      Object.keys(sheet.pictures).forEach(function (name) { tessaly.pendingImages[name] = true; });
    });
    tessaly.useTheme = (folder) => themePictures(tessaly, assets, folder);
    const theme = startingTheme();
    document.documentElement.dataset.theme = theme || "";  // the page's colours (page.css)
    return Promise.all([sheets.length ? loadPictures(tessaly, sheets[0]) : null,
                        theme ? themePictures(tessaly, assets, theme) : null]);
  }

  // The other sheets, after the first frame; the game draws again as each one arrives.
  function morePictures(tessaly, assets) {
    (assets.atlas || []).slice(1).filter((s) => !s.theme).forEach(function (sheet) {
      loadPictures(tessaly, sheet).then(function () {
        Object.keys(sheet.pictures).forEach(function (name) {
          delete tessaly.pendingImages[name];
        });
        tessaly.picturesVersion += 1;  // where the game drew these pictures, it paints again
        if (self.Module && Module._tessaly_wake)
          Module._tessaly_wake();
      });
    });
  }

  // art/slices.txt: "name left bottom right top [units]" a line, '#' starts a comment.
  // The build puts the file's text into assets.js (slicesText); without it the file is fetched.
  function slices(tessaly, assets) {
    if (!assets.slices)
      return Promise.resolve();
    const text = typeof assets.slicesText === "string" ? Promise.resolve(assets.slicesText)
      : fetch("art/slices.txt").then((r) => r.ok ? r.text() : "");
    return text.then(function (text) {
      const out = {};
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
        out[f[0]] = { left: n[0], bottom: n[1], right: n[2], top: n[3], units: units };
      });
      tessaly.slices = out;
    }).catch((e) => console.error("art/slices.txt: " + e));
  }

  // A language's words of the board and the moves (platform/web/split_texts.cmake): the text of
  // i18n/<name>.txt into tessaly.words[name], and the game told (it puts them back into the
  // language's texts); resolves either way (without them that language says those in English).
  function words(tessaly, name) {
    tessaly.words = tessaly.words || {};
    return fetch("i18n/" + name + ".txt")
      .then((r) => { if (!r.ok) throw new Error("HTTP " + r.status); return r.text(); })
      .then(function (text) {
        tessaly.words[name] = text;
        // Once the program runs; before, it takes them itself as it starts.
        if (tessaly.started && Module._tessaly_words)
          Module._tessaly_words();
      })
      .catch((e) => console.error("Texts: i18n/" + name + ".txt: " + e));
  }

  // The sound files are MP3, which every current browser decodes; a browser that cannot gets a
  // silent game (the program says so once).
  function canDecodeSounds() {
    try {
      return new Audio().canPlayType("audio/mpeg") !== "";
    } catch (e) {
      return false;
    }
  }

  // Fetches every sound; each one's bytes go to tessaly.sounds and tessaly.onSound hears of it.
  function sounds(tessaly) {
    tessaly.soundNames.slice().forEach(function (name) {
      const file = "sounds/" + name + ".mp3";
      fetch(file)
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
          console.error("Sound: " + file + ": " + e);
        });
    });
  }

  return { pictures: pictures, morePictures: morePictures, slices: slices, sounds: sounds,
           words: words, canDecodeSounds: canDecodeSounds };
})();
