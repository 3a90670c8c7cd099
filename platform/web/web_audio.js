// Sound of the browser backend through Web Audio: one gain node per audio source of the game, the
// source's own clip (looping or not) and any number of one-shot clips over it.
// Module.tessaly.audio is the page's AudioContext, made only at the end of the first touch or at
// the first key (the first one a browser makes costs tens of milliseconds, and none plays before
// a gesture); Module.tessaly.hasAudio says whether the browser has Web Audio at all,
// Module.tessaly.decodesSounds whether it decodes MP3.
// Module.tessaly.sounds maps clip names to the fetched files (fetched after the first frame).
// Until the context exists, a source's own clip (the music) waits, as one waits for its file. So
// does a one-shot asked for during a gesture (Module.tessaly.gestureAt, the page's time of the
// latest press or key), for TWA.shotWaitMs at most: the first touch's own sounds (the game asks
// for them at its next frame, while the context made at the end of that touch decodes the clips)
// are heard a moment late, and nothing asked for before that touch plays at it.
mergeInto(LibraryManager.library, {
    $TWA: {
        buffers: {},
        decoding: {},
        failed: {},
        channels: {},
        shotWaitMs: 500,
        // The channel of a source; its gain node is made once there is a context.
        channel: function(source, volume) {
            var ch = TWA.channels[source];
            if (!ch) {
                ch = {gain: null, main: null, shots: new Set(), pending: null, waiting: [],
                      volume: volume};
                TWA.channels[source] = ch;
            }
            ch.volume = volume;
            var ctx = Module.tessaly.audio;
            if (ctx && !ch.gain) {
                ch.gain = ctx.createGain();
                ch.gain.connect(ctx.destination);
            }
            if (ch.gain)
                ch.gain.gain.value = volume;
            return ch;
        },
        // Starts what waited for its file or for the context; one-shots that waited too long
        // are dropped.
        startPending: function() {
            var now = performance.now();
            Object.keys(TWA.channels).forEach(function(source) {
                var ch = TWA.channels[source];
                if (!Module.tessaly.audio)
                    return;
                TWA.channel(source, ch.volume);
                var buffer = ch.pending && TWA.buffers[ch.pending.name];
                if (buffer) {
                    TWA.start(ch, buffer, ch.pending.loop, false);
                    ch.pending = null;
                }
                ch.waiting = ch.waiting.filter(function(shot) {
                    var gestureAt = Module.tessaly.gestureAt;
                    if (gestureAt === undefined || shot.at < gestureAt ||
                        now - shot.at > TWA.shotWaitMs || shot.name in TWA.failed)
                        return false;
                    var shotBuffer = TWA.buffers[shot.name];
                    if (shotBuffer)
                        TWA.start(ch, shotBuffer, false, true);
                    return !shotBuffer;
                });
            });
        },
        start: function(ch, buffer, loop, oneShot) {
            var ctx = Module.tessaly.audio;
            var node = ctx.createBufferSource();
            node.buffer = buffer;
            node.loop = loop;
            node.connect(ch.gain);
            if (oneShot) {
                ch.shots.add(node);
                node.onended = function() { ch.shots.delete(node); };
            } else {
                if (ch.main)
                    try { ch.main.stop(); } catch (e) {}
                ch.main = node;
            }
            node.start();
        },
    },

    // Decodes every clip the page has fetched, and each later one as it arrives; a play asked
    // for before its clip is decoded starts once it is.
    tw_audio_init__deps: ['$TWA'],
    // 1 with sound; 0 without Web Audio, -1 when the browser decodes none of the files' formats.
    tw_audio_init: function() {
        if (!Module.tessaly.hasAudio)
            return 0;
        if (Module.tessaly.decodesSounds === false)
            return -1;
        var decode = function(name) {
            var ctx = Module.tessaly.audio;
            if (!ctx || !(name in Module.tessaly.sounds) || name in TWA.buffers ||
                name in TWA.decoding)
                return;
            TWA.decoding[name] = true;
            ctx.decodeAudioData(Module.tessaly.sounds[name]).then(function(buffer) {
                TWA.buffers[name] = buffer;
                delete TWA.decoding[name];
                TWA.startPending();
            }, function(err) {
                delete TWA.decoding[name];
                TWA.failed[name] = true;
                console.error('Sound ' + name + ' could not be decoded: ' + err);
            });
        };
        Module.tessaly.onSound = decode;
        // Called by the page once it has made the context.
        Module.tessaly.onAudio = function() {
            Object.keys(Module.tessaly.sounds || {}).forEach(decode);
        };
        if (Module.tessaly.audio)
            Module.tessaly.onAudio();
        return 1;
    },

    // 1 when the page has (or is fetching) a file for the clip, else 0.
    tw_audio_has__deps: ['$TWA'],
    tw_audio_has: function(name) {
        var n = UTF8ToString(name);
        if (n in TWA.failed)
            return 0;
        return (n in TWA.buffers || n in TWA.decoding ||
                (Module.tessaly.soundNames || []).indexOf(n) >= 0) ? 1 : 0;
    },

    tw_audio_play__deps: ['$TWA'],
    tw_audio_play: function(source, name, oneShot, loop, volume) {
        if (!Module.tessaly.hasAudio)
            return;
        var n = UTF8ToString(name);
        var ch = TWA.channel(source, volume);
        var buffer = TWA.buffers[n];
        if (buffer && Module.tessaly.audio) {
            if (!oneShot)
                ch.pending = null;
            TWA.start(ch, buffer, loop && !oneShot, oneShot);
        } else if (oneShot) {
            // An effect before its clip is decoded or the context made: it waits a moment (see
            // the top of this file).
            var now = performance.now();
            ch.waiting = ch.waiting.filter(function(shot) {
                return now - shot.at <= TWA.shotWaitMs;
            });
            ch.waiting.push({name: n, at: now});
        } else {
            // The music asked for at start-up, before its file or the context: it waits for
            // them, however long that takes.
            if (ch.main)
                try { ch.main.stop(); } catch (e) {}
            ch.main = null;
            ch.pending = {name: n, loop: loop};
        }
    },

    tw_audio_stop__deps: ['$TWA'],
    tw_audio_stop: function(source) {
        var ch = TWA.channels[source];
        if (!ch)
            return;
        ch.pending = null;
        ch.waiting = [];
        if (ch.main)
            try { ch.main.stop(); } catch (e) {}
        ch.main = null;
        ch.shots.forEach(function(node) {
            try { node.stop(); } catch (e) {}
        });
        ch.shots.clear();
    },

    tw_audio_volume__deps: ['$TWA'],
    tw_audio_volume: function(source, volume) {
        var ch = TWA.channels[source];
        if (!ch)
            return;
        ch.volume = volume;
        if (ch.gain)
            ch.gain.gain.value = volume;
    },

    tw_audio_length__deps: ['$TWA'],
    tw_audio_length: function(name) {
        var buffer = TWA.buffers[UTF8ToString(name)];
        return buffer ? buffer.duration : 0;
    },

    // How many sounds are playing now (for the page's state and tests).
    tw_audio_playing__deps: ['$TWA'],
    tw_audio_playing: function() {
        var n = 0;
        Object.keys(TWA.channels).forEach(function(source) {
            var ch = TWA.channels[source];
            n += (ch.main ? 1 : 0) + ch.shots.size;
        });
        return n;
    },
});
