// The drawing, sound and loop layer of the browser backend (an Emscripten JavaScript library:
// the C++ side declares these functions extern "C" and calls them directly).
//
// The page (web/page.js) fills Module.tessaly before the program starts:
//   canvas   the HTML canvas to draw on
//   images   {name: decoded picture} for every file of data/art that loaded
//   sounds   {name: ArrayBuffer} for every file of data/sounds
//   audio    an AudioContext (or null when the browser has none)
//   fontFamily  the font stack of the texts (the system's fonts)
// Coordinates arrive as a canvas matrix (a, b, c, d, e, f) that maps the widget's rectangle,
// (0, 0) at its upper left and (w, h) at its lower right, to canvas pixels.
mergeInto(LibraryManager.library, {
    $TW: {
        ctx: null,
        screenCtx: null,
        target: null,
        clipped: false,
        sprites: [],
        spriteIds: {},
        // Made on first use: Emscripten copies this object into the program as text, and a Map
        // does not survive that.
        tinted: null,
        textures: null,
        colour: function(r, g, b) {
            return 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' +
                   Math.round(b * 255) + ')';
        },
        roundedPath: function(ctx, w, h, radius) {
            var r = Math.max(0, Math.min(radius, w / 2, h / 2));
            ctx.beginPath();
            ctx.moveTo(r, 0);
            ctx.arcTo(w, 0, w, h, r);
            ctx.arcTo(w, h, 0, h, r);
            ctx.arcTo(0, h, 0, 0, r);
            ctx.arcTo(0, 0, w, 0, r);
            ctx.closePath();
        },
        // The id of a picture's name, given it the first time.
        idOf: function(n) {
            if (n in TW.spriteIds)
                return TW.spriteIds[n];
            var id = TW.sprites.length;
            TW.sprites.push(n);
            TW.spriteIds[n] = id;
            return id;
        },
        // A picture multiplied by a colour, made once per picture and colour.
        tintOf: function(id, img, r, g, b) {
            var key = id + '|' + Math.round(r * 255) + '|' + Math.round(g * 255) + '|' +
                      Math.round(b * 255);
            if (!TW.tinted)
                TW.tinted = new Map();
            var hit = TW.tinted.get(key);
            if (hit)
                return hit;
            if (TW.tinted.size > 512)
                TW.tinted.clear();
            var c = document.createElement('canvas');
            c.width = img.width;
            c.height = img.height;
            var x = c.getContext('2d');
            x.drawImage(img, 0, 0);
            x.globalCompositeOperation = 'multiply';
            x.fillStyle = TW.colour(r, g, b);
            x.fillRect(0, 0, c.width, c.height);
            x.globalCompositeOperation = 'destination-in';
            x.drawImage(img, 0, 0);
            TW.tinted.set(key, c);
            return c;
        },
        // Splits text into the lines that fit width (at the current font).
        lines: function(ctx, text, width) {
            var out = [];
            var paragraphs = text.split('\n');
            for (var p = 0; p < paragraphs.length; ++p) {
                var para = paragraphs[p];
                if (width <= 0 || ctx.measureText(para).width <= width) {
                    out.push(para);
                    continue;
                }
                // Words where there are spaces, characters otherwise (Chinese, Japanese).
                var parts;
                if (para.indexOf(' ') >= 0) {
                    parts = para.split(' ');
                    for (var k = 0; k < parts.length - 1; ++k)
                        parts[k] += ' ';
                } else {
                    parts = Array.from(para);
                }
                var line = '';
                for (var i = 0; i < parts.length; ++i) {
                    var next = line + parts[i];
                    if (line !== '' && ctx.measureText(next.trimEnd()).width > width) {
                        out.push(line.trimEnd());
                        line = parts[i];
                    } else {
                        line = next;
                    }
                }
                out.push(line.trimEnd());
            }
            return out;
        },
    },

    tw_screen_width__deps: ['$TW'],
    tw_screen_width: function() { return Module.tessaly.canvas.width; },
    tw_screen_height: function() { return Module.tessaly.canvas.height; },
    tw_pixel_ratio: function() { return window.devicePixelRatio || 1; },

    tw_sprite_id__deps: ['$TW'],
    tw_sprite_id: function(name) {
        return TW.idOf(UTF8ToString(name));
    },

    tw_begin__deps: ['$TW'],
    tw_begin: function(width, height, toTarget) {
        var ctx;
        if (toTarget) {
            if (!TW.target)
                TW.target = document.createElement('canvas');
            TW.target.width = width;
            TW.target.height = height;
            ctx = TW.target.getContext('2d', {willReadFrequently: true});
        } else {
            if (!TW.screenCtx)
                TW.screenCtx = Module.tessaly.canvas.getContext('2d', {alpha: false});
            ctx = TW.screenCtx;
        }
        TW.ctx = ctx;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.fillStyle = '#000';
        ctx.fillRect(0, 0, width, height);
    },

    // Like tw_begin on the screen, but only inside the boxes (x, y, w, h, in canvas pixels):
    // what follows is clipped to them, and the rest of the canvas keeps what it shows.
    tw_begin_regions__deps: ['$TW'],
    tw_begin_regions: function(boxes, count) {
        if (!TW.screenCtx)
            TW.screenCtx = Module.tessaly.canvas.getContext('2d', {alpha: false});
        var ctx = TW.screenCtx;
        TW.ctx = ctx;
        ctx.save();
        TW.clipped = true;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.beginPath();
        for (var i = 0; i < count; ++i) {
            var at = (boxes >> 2) + i * 4;
            ctx.rect(HEAPF32[at], HEAPF32[at + 1], HEAPF32[at + 2], HEAPF32[at + 3]);
        }
        ctx.clip();
        ctx.fillStyle = '#000';
        ctx.fill();
    },

    // The off-screen canvas of a frame painted in parts (WebBackend::StagePaint): each part's
    // drawing is done in its own task (getImageData makes the browser draw now rather than at
    // the end of the task that shows the canvas), and the screen shows it in one copy.
    tw_stage_begin__deps: ['$TW'],
    tw_stage_begin: function(width, height) {
        var c = document.createElement('canvas');
        c.width = width;
        c.height = height;
        TW.stage = c.getContext('2d', {alpha: false});
    },
    tw_stage_resume__deps: ['$TW'],
    tw_stage_resume: function(y, height) {
        var ctx = TW.stage;
        TW.ctx = ctx;
        ctx.save();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.beginPath();
        ctx.rect(0, y, ctx.canvas.width, height);
        ctx.clip();
        ctx.globalAlpha = 1;
        ctx.fillStyle = '#000';
        ctx.fillRect(0, y, ctx.canvas.width, height);
    },
    tw_stage_flush__deps: ['$TW'],
    tw_stage_flush: function() {
        var ctx = TW.stage;
        ctx.restore();
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.getImageData(0, 0, 1, 1);
    },
    tw_stage_show__deps: ['$TW'],
    tw_stage_show: function() {
        if (!TW.screenCtx)
            TW.screenCtx = Module.tessaly.canvas.getContext('2d', {alpha: false});
        var ctx = TW.screenCtx;
        TW.ctx = ctx;
        ctx.setTransform(1, 0, 0, 1, 0, 0);
        ctx.globalAlpha = 1;
        ctx.drawImage(TW.stage.canvas, 0, 0);
        TW.stage = null;
    },
    tw_stage_drop__deps: ['$TW'],
    tw_stage_drop: function() { TW.stage = null; },
    tw_post_paint_part: function() {
        if (!Module.tessalyPaintPort) {
            var channel = new MessageChannel();
            channel.port1.onmessage = function() { Module._tessaly_paint_part(); };
            Module.tessalyPaintPort = channel.port2;
        }
        Module.tessalyPaintPort.postMessage(0);
    },

    tw_end__deps: ['$TW'],
    tw_end: function() {
        if (TW.clipped) {
            TW.ctx.restore();
            TW.clipped = false;
        }
        TW.ctx.setTransform(1, 0, 0, 1, 0, 0);
        TW.ctx.globalAlpha = 1;
    },

    tw_rect__deps: ['$TW'],
    tw_rect: function(a, b, c, d, e, f, w, h, r, g, bl, alpha, radius) {
        var ctx = TW.ctx;
        ctx.setTransform(a, b, c, d, e, f);
        ctx.globalAlpha = alpha;
        ctx.fillStyle = TW.colour(r, g, bl);
        if (radius > 0) {
            TW.roundedPath(ctx, w, h, radius);
            ctx.fill();
        } else {
            ctx.fillRect(0, 0, w, h);
        }
    },

    // Draws the picture; returns 0 when the page has no picture of that name. A picture listed
    // in art/slices.txt keeps its borders' size (nine-slice); the borders are in the picture's
    // pixels, each `units` local units wide, and shrink together when the rectangle is smaller.
    tw_image__deps: ['$TW'],
    tw_image: function(id, a, b, c, d, e, f, w, h, r, g, bl, alpha) {
        var name = TW.sprites[id];
        var img = Module.tessaly.images[name];
        // A theme's own picture ("dark/tile") is drawn as the standard one until its theme's
        // sheet has come (asked for here, the first time), and keeps that one's borders.
        var slash = name.indexOf('/');
        var base = slash > 0 ? name.slice(slash + 1) : name;
        if (!img && slash > 0) {
            if (Module.tessaly.useTheme)
                Module.tessaly.useTheme(name.slice(0, slash));
            name = base;
            id = TW.idOf(base);
            img = Module.tessaly.images[base];
        }
        if (!img) {
            // A picture whose sheet is still on its way is drawn as nothing until it comes.
            var pending = Module.tessaly.pendingImages;
            if (!pending || !pending[name])
                return 0;
            Module.tessaly.drawnBeforeLoaded.add(name);
            return 1;
        }
        var ctx = TW.ctx;
        ctx.setTransform(a, b, c, d, e, f);
        ctx.globalAlpha = alpha;
        var white = r > 0.996 && g > 0.996 && bl > 0.996;
        var src = white ? img : TW.tintOf(id, img, r, g, bl);
        var s = Module.tessaly.slices && Module.tessaly.slices[base];
        if (!s) {
            ctx.drawImage(src, 0, 0, w, h);
            return 1;
        }
        var iw = img.width, ih = img.height;
        var l = s.left * s.units, rt = s.right * s.units;
        var tp = s.top * s.units, bt = s.bottom * s.units;
        if (l + rt > w && l + rt > 0) {
            var kx = w / (l + rt);
            l *= kx;
            rt *= kx;
        }
        if (tp + bt > h && tp + bt > 0) {
            var ky = h / (tp + bt);
            tp *= ky;
            bt *= ky;
        }
        var sx = [0, s.left, iw - s.right, iw], sy = [0, s.top, ih - s.bottom, ih];
        var dx = [0, l, w - rt, w], dy = [0, tp, h - bt, h];
        for (var j = 0; j < 3; ++j)
            for (var i = 0; i < 3; ++i) {
                var sw = sx[i + 1] - sx[i], sh = sy[j + 1] - sy[j];
                var dw = dx[i + 1] - dx[i], dh = dy[j + 1] - dy[j];
                if (sw > 0 && sh > 0 && dw > 0 && dh > 0)
                    ctx.drawImage(src, sx[i], sy[j], sw, sh, dx[i], dy[j], dw, dh);
            }
        return 1;
    },

    tw_text__deps: ['$TW'],
    tw_text: function(text, length, a, b, c, d, e, f, w, h, size, align, bold, wrap, r, g, bl,
                      alpha) {
        var ctx = TW.ctx;
        ctx.setTransform(a, b, c, d, e, f);
        ctx.globalAlpha = alpha;
        ctx.fillStyle = TW.colour(r, g, bl);
        ctx.font = (bold ? 'bold ' : '') + size + 'px ' + Module.tessaly.fontFamily;
        ctx.textBaseline = 'middle';
        ctx.textAlign = align === 0 ? 'left' : align === 2 ? 'right' : 'center';
        var x = align === 0 ? 0 : align === 2 ? w : w / 2;
        // Without wrapping only "\n" breaks a line; a line too long then shrinks the text.
        var lines = TW.lines(ctx, UTF8ToString(text, length), wrap ? w : 0);
        var step = size * 1.2;
        // A text larger than its rectangle shrinks to fit rather than spilling over its
        // neighbours.
        var widest = 0;
        for (var k = 0; k < lines.length; ++k)
            widest = Math.max(widest, ctx.measureText(lines[k]).width);
        var fit = 1;
        if (w > 0 && widest > w)
            fit = w / widest;
        if (h > 0 && lines.length * step * fit > h)
            fit = h / (lines.length * step);
        if (fit < 1) {
            size *= fit;
            step *= fit;
            ctx.font = (bold ? 'bold ' : '') + size + 'px ' + Module.tessaly.fontFamily;
        }
        var y = h / 2 - (lines.length - 1) * step / 2;
        for (var i = 0; i < lines.length; ++i)
            ctx.fillText(lines[i], x, y + i * step);
    },

    // Draws a texture of the program (rows bottom up, RGB or RGBA), uploaded again only when its
    // version changes.
    tw_texture__deps: ['$TW'],
    tw_texture: function(key, version, pixels, tw, th, bpp, a, b, c, d, e, f, w, h, r, g, bl,
                         alpha) {
        if (tw <= 0 || th <= 0)
            return;
        if (!TW.textures)
            TW.textures = new Map();
        var entry = TW.textures.get(key);
        if (!entry || entry.version !== version || entry.canvas.width !== tw ||
            entry.canvas.height !== th) {
            var cv = entry ? entry.canvas : document.createElement('canvas');
            cv.width = tw;
            cv.height = th;
            var x = cv.getContext('2d');
            var data = x.createImageData(tw, th);
            var out = data.data;
            for (var row = 0; row < th; ++row) {
                var src = pixels + (th - 1 - row) * tw * bpp;
                var dst = row * tw * 4;
                for (var col = 0; col < tw; ++col) {
                    var s = src + col * bpp;
                    out[dst] = HEAPU8[s];
                    out[dst + 1] = HEAPU8[s + 1];
                    out[dst + 2] = HEAPU8[s + 2];
                    out[dst + 3] = bpp === 4 ? HEAPU8[s + 3] : 255;
                    dst += 4;
                }
            }
            x.putImageData(data, 0, 0);
            entry = {canvas: cv, version: version};
            TW.textures.set(key, entry);
        }
        var ctx = TW.ctx;
        ctx.setTransform(a, b, c, d, e, f);
        ctx.globalAlpha = alpha;
        var white = r > 0.996 && g > 0.996 && bl > 0.996;
        ctx.drawImage(white ? entry.canvas : TW.tintOf('tex' + key, entry.canvas, r, g, bl), 0, 0,
                      w, h);
    },

    tw_forget_texture__deps: ['$TW'],
    tw_forget_texture: function(key) {
        if (TW.textures)
            TW.textures.delete(key);
    },

    // Copies the off-screen target into pixels (RGBA, rows bottom up).
    tw_read_target__deps: ['$TW'],
    tw_read_target: function(pixels, width, height) {
        if (!TW.target)
            return 0;
        var data = TW.target.getContext('2d', {willReadFrequently: true})
                       .getImageData(0, 0, width, height).data;
        var rowBytes = width * 4;
        for (var row = 0; row < height; ++row)
            HEAPU8.set(data.subarray(row * rowBytes, (row + 1) * rowBytes),
                       pixels + (height - 1 - row) * rowBytes);
        return 1;
    },

    // Go up when a sheet of pictures arrived (web/load.js), and when the browser gave the canvas
    // back blank (web/page.js).
    tw_pictures_version: function() { return Module.tessaly.picturesVersion | 0; },
    tw_canvas_version: function() { return Module.tessaly.canvasVersion | 0; },

    // 2: the page has the sprite's picture; 1: it is on its way; 0: there is none of that name.
    tw_sprite_state__deps: ['$TW'],
    tw_sprite_state: function(id) {
        var name = TW.sprites[id];
        if (Module.tessaly.images[name])
            return 2;
        // A theme's picture drawn as the standard one meanwhile (tw_image): painted again once
        // the theme's own comes.
        var slash = name.indexOf('/');
        if (slash > 0 && Module.tessaly.images[name.slice(slash + 1)])
            return 3;
        return Module.tessaly.pendingImages && Module.tessaly.pendingImages[name] ? 1 : 0;
    },

    // Tells the page that a frame was drawn on screen (it measures the first).
    tw_presented: function(frame) {
        if (Module.tessaly.onFrame)
            Module.tessaly.onFrame(frame);
    },
});
