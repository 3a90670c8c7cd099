// The page's loading: the pictures from one sheet (art/atlas.webp, or art/atlas.png where the
// browser takes no WebP) cut into one picture each, the nine-slice borders, and the sounds, which
// are fetched only after the first frame so that they never hold up the board.
"use strict";

self.TessalyLoad = (function () {
  // Loads the sheet; resolves with its image, or null (said once) when neither copy loads.
  function loadSheet(names) {
    return new Promise(function (resolve) {
      const img = new Image();
      let i = 0;
      img.onload = function () { resolve(img); };
      img.onerror = function () {
        if (++i < names.length) {
          img.src = names[i];
          return;
        }
        console.error("Art: the pictures (" + names.join(", ") + ") could not be loaded");
        resolve(null);
      };
      img.decoding = "async";
      img.src = names[0];
    });
  }

  // One picture of the sheet: an ImageBitmap, or a canvas where the browser has none.
  function cut(sheet, x, y, w, h) {
    if (self.createImageBitmap)
      return createImageBitmap(sheet, x, y, w, h).catch(function () { return cutCanvas(sheet, x, y, w, h); });
    return Promise.resolve(cutCanvas(sheet, x, y, w, h));
  }
  function cutCanvas(sheet, x, y, w, h) {
    const c = document.createElement("canvas");
    c.width = w;
    c.height = h;
    c.getContext("2d").drawImage(sheet, x, y, w, h, 0, 0, w, h);
    return c;
  }

  // Fills tessaly.images with every picture of the sheet; resolves once all are cut.
  function pictures(tessaly, assets) {
    const atlas = assets.atlas;
    if (!atlas)
      return Promise.resolve();
    return loadSheet(["art/atlas.webp", "art/atlas.png"]).then(function (sheet) {
      if (!sheet)
        return;
      return Promise.all(Object.keys(atlas.pictures).map(function (name) {
        const r = atlas.pictures[name];
        return cut(sheet, r[0], r[1], r[2], r[3]).then(function (picture) {
          tessaly.images[name] = picture;
        });
      }));
    });
  }

  // art/slices.txt: "name left bottom right top [units]" a line, '#' starts a comment.
  function slices(tessaly, assets) {
    if (!assets.slices)
      return Promise.resolve();
    return fetch("art/slices.txt").then((r) => r.ok ? r.text() : "").then(function (text) {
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

  return { pictures: pictures, slices: slices, sounds: sounds, canDecodeSounds: canDecodeSounds };
})();
