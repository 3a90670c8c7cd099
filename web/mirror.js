// The game for assistive technology: plain DOM over the canvas, kept in step with the game after
// every frame it draws (app/web/page_mirror.cpp describes it). The board is a grid of 25 named
// cells (the WAI-ARIA grid pattern, one cell in the tab order), the piece on offer, the tools and
// the scores are lines of text, the controls of the topmost panel (or of the game) are buttons
// with their names, and a polite log says what each move did. Every element lies where the game
// draws it, unseen (a screen reader's touch exploration finds it there) and letting the pointer
// through to the canvas. The game's focus and the page's are one: keys move the game's, the page
// follows; a reader that moves the page's focus moves the game's.
"use strict";

self.TessalyMirror = (function () {
  const KEPT_SAYINGS = 4;
  const UPDATE_MS = 100;
  let root, game, grid, items, gameControls, dialog, dialogTitle, dialogTexts, dialogControls,
      log, canvas;
  const cells = [];
  let lastFocus = "";
  let applying = false;   // the page moves its focus to follow the game's
  let keyAt = -1;         // when the page last sent Enter or Space to the game

  function element(tag, attrs, parent) {
    const e = document.createElement(tag);
    for (const name in attrs)
      e.setAttribute(name, attrs[name]);
    if (parent)
      parent.appendChild(e);
    return e;
  }

  // Unseen over the canvas where the game draws each thing, letting the pointer through to it.
  const STYLE = "#mirror{position:absolute;overflow:hidden;opacity:0;pointer-events:none}" +
    "#mirror p,#mirror button,#mirror [role=gridcell]{position:absolute;margin:0;padding:0;" +
    "overflow:hidden;font-size:12px}";

  function build(stage) {
    element("style", {}, document.head).textContent = STYLE;
    root = element("div", { id: "mirror" }, stage);
    game = element("div", { id: "mirror-game" }, root);
    grid = element("div", { id: "mirror-grid", role: "grid", "aria-rowcount": "5",
                            "aria-colcount": "5" }, game);
    for (let r = 0; r < 5; ++r) {
      const row = element("div", { role: "row", "aria-rowindex": String(r + 1) }, grid);
      cells.push([]);
      for (let c = 0; c < 5; ++c) {
        const cell = element("div", { role: "gridcell", tabindex: "-1",
                                      "aria-colindex": String(c + 1) }, row);
        cell.dataset.row = r;
        cell.dataset.column = c;
        cell.addEventListener("focus", () => focused("cell", r, c));
        cell.addEventListener("click", () => pressed("cell", r, c));
        cells[r].push(cell);
      }
    }
    cells[2][2].setAttribute("tabindex", "0");
    items = element("div", { id: "mirror-items" }, game);
    gameControls = element("div", { id: "mirror-controls" }, game);
    dialog = element("div", { id: "mirror-panel", role: "dialog", "aria-modal": "true" }, root);
    dialog.hidden = true;
    dialogTitle = element("h2", { id: "mirror-panel-title" }, dialog);
    dialog.setAttribute("aria-labelledby", "mirror-panel-title");
    dialogTexts = element("div", {}, dialog);
    dialogControls = element("div", {}, dialog);
    log = element("div", { id: "mirror-moves", role: "log", "aria-live": "polite" }, root);
  }

  // Where the game draws something, in CSS pixels over the canvas.
  function place(e, rect) {
    if (!rect) {
      e.style.cssText = "";
      return;
    }
    const sx = canvas.clientWidth / canvas.width, sy = canvas.clientHeight / canvas.height;
    e.style.left = rect.x * sx + "px";
    e.style.top = rect.y * sy + "px";
    e.style.width = Math.max(1, rect.width * sx) + "px";
    e.style.height = Math.max(1, rect.height * sy) + "px";
  }

  function setText(e, text) {
    if (e.textContent !== text)
      e.textContent = text;
  }

  // The list's children made to match the descriptions, kept where they are the same kind.
  function fill(parent, list, tag, make, update) {
    while (parent.children.length > list.length)
      parent.lastChild.remove();
    list.forEach(function (d, i) {
      let e = parent.children[i];
      if (!e || e.tagName !== tag.toUpperCase())
        e = make();
      if (parent.children[i] !== e)
        parent.insertBefore(e, parent.children[i] || null);
      update(e, d);
    });
  }

  function button() {
    const b = document.createElement("button");
    b.type = "button";
    b.addEventListener("focus", () => focused("control", b.dataset.id));
    b.addEventListener("click", () => pressed("control", b.dataset.id));
    return b;
  }
  function updateButton(b, d) {
    b.dataset.id = d.id;
    setText(b, d.name);
    if (d.pressed === undefined)
      b.removeAttribute("aria-pressed");
    else
      b.setAttribute("aria-pressed", d.pressed ? "true" : "false");
    if (d.disabled)
      b.setAttribute("aria-disabled", "true");
    else
      b.removeAttribute("aria-disabled");
    place(b, d.rect);
  }

  function line() {
    return document.createElement("p");
  }
  function updateLine(p, d) {
    if (d.id)
      p.id = "mirror-" + d.id;
    else
      p.removeAttribute("id");
    setText(p, d.text);
    place(p, d.rect);
  }

  function apply(m) {
    root.lang = m.lang || "en";
    // The page around the canvas in the theme's colours (web/page.css).
    const folder = { Dark: "dark", HighContrast: "contrast" }[m.theme] || "";
    if (document.documentElement.dataset.theme !== folder)
      document.documentElement.dataset.theme = folder;
    const inGame = !!m.cells;
    grid.hidden = !inGame;
    grid.setAttribute("aria-label", m.labels.board);
    log.setAttribute("aria-label", m.labels.moves);
    // Over the canvas, which the page centres in its stage.
    root.style.left = canvas.offsetLeft + "px";
    root.style.top = canvas.offsetTop + "px";
    root.style.width = canvas.clientWidth + "px";
    root.style.height = canvas.clientHeight + "px";
    if (inGame)
      for (let r = 0; r < 5; ++r)
        for (let c = 0; c < 5; ++c) {
          setText(cells[r][c], m.cells[r][c].name);
          place(cells[r][c], m.cells[r][c].rect);
        }

    // An open panel is a modal dialog over the game, which the reader then leaves alone.
    const panel = m.panel;
    dialog.hidden = !panel;
    game.hidden = !!panel;
    if (panel) {
      setText(dialogTitle, panel.name);
      fill(dialogTexts, m.texts, "p", line, updateLine);
      fill(dialogControls, m.controls, "button", button, updateButton);
      fill(gameControls, [], "button", button, updateButton);
    } else {
      fill(dialogTexts, [], "p", line, updateLine);
      fill(dialogControls, [], "button", button, updateButton);
      fill(gameControls, m.controls, "button", button, updateButton);
    }
    // The game's lines; in the main menu, its texts.
    fill(items, inGame ? m.items : panel ? [] : m.texts, "p", line, updateLine);

    // One cell in the tab order: the focused one (the grid's roving focus).
    const f = m.focus;
    const cell = f && f.cell ? cells[f.cell[0]][f.cell[1]] : null;
    if (cell)
      for (const rowCells of cells)
        for (const other of rowCells)
          other.setAttribute("tabindex", other === cell ? "0" : "-1");
    const key = f ? (f.cell ? "cell:" + f.cell.join(",") : "control:" + f.control) : "";
    if (key && key !== lastFocus) {
      const target = cell ||
        root.querySelector('button[data-id="' + CSS.escape(f.control) + '"]');
      if (target && document.activeElement !== target) {
        applying = true;
        target.focus({ preventScroll: true });
        applying = false;
      }
    }
    lastFocus = key;

    for (const text of m.said || []) {
      element("p", {}, log).textContent = text;
      while (log.children.length > KEPT_SAYINGS)
        log.firstChild.remove();
    }
  }

  // A fault of the mirror is said once and never stops the game's frames.
  let failed = false;
  function safely(what, work) {
    try {
      work();
    } catch (e) {
      if (!failed)
        console.error("Screen readers: the mirror could not " + what + ": " + e);
      failed = true;
    }
  }

  function update(force) {
    if (!root || !Module._tessaly_mirror)
      return;
    safely("follow the game", function () {
      const p = Module._tessaly_mirror(force ? 1 : 0);
      if (p)
        apply(JSON.parse(UTF8ToString(p)));
    });
  }

  // The first description and the DOM it fills, each in a task of its own: the first call of
  // the game's code that describes it costs a phone the most (the browser compiles it then).
  function first() {
    let m = null;
    safely("describe the game", function () {
      const p = Module._tessaly_mirror(1);
      m = p ? JSON.parse(UTF8ToString(p)) : null;
    });
    setTimeout(function () {
      if (m)
        safely("show the game", function () { apply(m); });
    }, 0);
  }

  // The reader's focus went to a cell or a button: the game's focus follows.
  function focused(kind, a, b) {
    if (applying)
      return;
    if (kind === "cell")
      Module._tessaly_mirror_focus_cell(a, b);
    else
      withText(a, Module._tessaly_mirror_focus_control);
  }

  // A click that is not the keyboard's own Enter or Space (which the game has already had): a
  // reader's activation, as Enter there.
  function pressed(kind, a, b) {
    if (performance.now() - keyAt < 250)
      return;
    if (kind === "cell")
      Module._tessaly_mirror_press_cell(a, b);
    else
      withText(a, Module._tessaly_mirror_press_control);
  }

  function withText(text, call) {
    const bytes = new TextEncoder().encode(text + "\0");
    const p = Module._malloc(bytes.length);
    HEAPU8.set(bytes, p);
    call(p);
    Module._free(p);
  }

  // Builds the mirror (after the first frame) and keeps it in step from then on.
  function start(tessaly, gameCanvas) {
    canvas = gameCanvas;
    build(canvas.parentElement);
    canvas.setAttribute("aria-hidden", "true");  // the mirror tells what it shows
    document.addEventListener("keydown", function (e) {
      if (e.key === "Enter" || e.key === " ")
        keyAt = performance.now();
    }, true);
    // After frames, at most every UPDATE_MS while they come (a phone's frames stay the game's),
    // and once more after the last.
    let lastAt = -Infinity, trailing = null;
    tessaly.onMirrorFrame = function () {
      const wait = lastAt + UPDATE_MS - performance.now();
      if (wait <= 0) {
        lastAt = performance.now();
        update(false);
      } else if (!trailing) {
        trailing = setTimeout(function () {
          trailing = null;
          lastAt = performance.now();
          update(false);
        }, wait);
      }
    };
    window.addEventListener("resize", function () { update(true); });
    setTimeout(first, 0);
  }

  return { start: start, update: update };
})();
