// The store's durable copy. Local storage is where the game reads its store, at once, but Chromium
// writes it to disk late: a browser killed seconds after a new best forgot it. So every save also
// goes into IndexedDB, in a transaction the browser commits to disk before it says it is done
// (durability "strict"), with the time of the save; local storage keeps that time beside the item
// ("<item>.saved"). Before the program starts the page reads the durable copy, and the store
// (platform/web/prefs_web.cpp) takes whichever of the two is newer, the larger of both for a key
// that only grows.
//   TessalyStore.read()             resolves once the durable copies are read (or cannot be)
//   TessalyStore.get(item)          {text, at} of the durable copy read at the start, or null
//   TessalyStore.put(item, text, at)  writes the durable copy (resolves true once it is on disk)
"use strict";

self.TessalyStore = (function () {
  const kName = "tessaly";
  const kItems = "items";
  const copies = {};
  let db = null;
  let failing = false;
  // What the tests and the console can see: writes begun, on disk, failed.
  const counts = { begun: 0, written: 0, failed: 0 };

  function open() {
    return new Promise(function (resolve) {
      let request;
      try {
        request = indexedDB.open(kName, 1);
      } catch (e) {
        return resolve(null);  // no IndexedDB here (switched off, some private modes)
      }
      request.onupgradeneeded = function () { request.result.createObjectStore(kItems); };
      request.onsuccess = function () { resolve(request.result); };
      request.onerror = function () { resolve(null); };
      request.onblocked = function () { resolve(null); };
    });
  }

  // Never holds the start up for long: a browser that does not answer in a second starts
  // without the durable copy.
  function read() {
    const reading = open().then(function (opened) {
      db = opened;
      if (!db)
        return;
      return new Promise(function (resolve) {
        try {
          const all = db.transaction(kItems, "readonly").objectStore(kItems).openCursor();
          all.onsuccess = function () {
            const cursor = all.result;
            if (!cursor)
              return resolve();
            const value = cursor.value;
            if (value && typeof value.text === "string" && typeof value.at === "number")
              copies[cursor.key] = { text: value.text, at: value.at };
            cursor.continue();
          };
          all.onerror = function () { resolve(); };
        } catch (e) {
          resolve();
        }
      });
    });
    return Promise.race([reading, new Promise(function (resolve) { setTimeout(resolve, 1000); })]);
  }

  function put(item, text, at) {
    counts.begun += 1;
    return new Promise(function (resolve) {
      const done = function (ok, why) {
        counts[ok ? "written" : "failed"] += 1;
        if (!ok && !failing)
          console.error("Store: the durable copy of " + item + " could not be written (" + why +
                        "); it is in local storage only until a later save works");
        else if (ok && failing)
          console.log("Store: wrote the durable copy of " + item + " again");
        failing = !ok;
        resolve(ok);
      };
      if (!db)
        return resolve(false);  // no IndexedDB: said once at the start
      try {
        const transaction = db.transaction(kItems, "readwrite", { durability: "strict" });
        transaction.objectStore(kItems).put({ text: text, at: at }, item);
        transaction.oncomplete = function () { done(true); };
        transaction.onabort = function () {
          done(false, transaction.error ? transaction.error.name : "aborted");
        };
      } catch (e) {
        done(false, e && e.name ? e.name : String(e));
      }
    });
  }

  return {
    read: read,
    get: function (item) { return copies[item] || null; },
    put: put,
    available: function () { return !!db; },
    counts: function () { return Object.assign({}, counts); },
  };
})();
