/*
 * Connects the game's service interfaces to the browser: the EM_JS bodies call the page's APIs,
 * and the C++ methods turn their answers into strings, booleans and outcomes. Text from JavaScript
 * arrives as a malloc'd copy, which TakeString copies and frees. Sharing goes to the share sheet
 * where there is one and otherwise falls back to a download or the clipboard. The device
 * identifier and the analytics record live in local storage; an analytics write loads the record,
 * merges in what this page holds and stores it again. Module.tessaly and its shared list must
 * exist before a text is copied or a picture or text is shared.
 */
#include "platform/web/web_services.h"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/texture.h"
#include "platform/web/web_storage.h"

namespace engine::web {

namespace {

// clang-format off
EM_JS(char*, tw_browser_language, (), {
    var tag = (navigator.languages && navigator.languages[0]) || navigator.language || "";
    var size = lengthBytesUTF8(tag) + 1;
    var out = _malloc(size);
    stringToUTF8(tag, out, size);
    return out;
});
// clang-format on

// clang-format off
EM_JS(int, tw_prefers_reduced_motion, (), {
    try {
        // A browser without matchMedia yields undefined here, which counts as no match and gives
        // 0.
        return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches
            ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// clang-format off
EM_JS(int, tw_media_matches, (const char* query), {
    try {
        return window.matchMedia && window.matchMedia(UTF8ToString(query)).matches ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// A short vibration where the browser has one (Android's; none on iOS or the desktop). A page
// that has not been touched yet may not vibrate: the browser says no, and nothing happens.
// clang-format off
EM_JS(int, tw_can_vibrate, (), {
    return typeof navigator.vibrate === "function" ? 1 : 0;
});
EM_JS(void, tw_vibrate, (int ms), {
    try {
        // Where navigator.vibrate is missing, this call throws and the empty catch swallows it, so
        // calling without asking tw_can_vibrate first does nothing.
        navigator.vibrate(ms);
    } catch (e) {
    }
});
// clang-format on

// clang-format off
EM_JS(char*, tw_group_separator, (), {
    var sep = ",";
    try {
        // A million is large enough to be grouped even in languages that leave four digits alone:
        // Spanish writes 1000 without a separator but groups 1000000. German yields the parts 1,
        // ".", 000, ".", 000, so sep becomes ".". If no part is a group, or the call throws, the
        // comma stays.
        var parts = new Intl.NumberFormat(navigator.language).formatToParts(1000000);
        for (var i = 0; i < parts.length; ++i)
            if (parts[i].type === "group")
                sep = parts[i].value;
    } catch (e) {
    }
    var size = lengthBytesUTF8(sep) + 1;
    var out = _malloc(size);
    stringToUTF8(sep, out, size);
    return out;
});
// clang-format on

// clang-format off
EM_JS(char*, tw_random_id, (), {
    var bytes = new Uint8Array(16);
    crypto.getRandomValues(bytes);
    var hex = "";
    for (var i = 0; i < bytes.length; ++i)
        hex += (bytes[i] + 256).toString(16).slice(1);
    var size = hex.length + 1;
    var out = _malloc(size);
    stringToUTF8(hex, out, size);
    return out;
});
// clang-format on

// clang-format off
EM_JS(int, tw_open_url, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank");
    if (!w)
        return 0;
    try {
        // Cuts the new page's reference back to this one. It is done after opening because
        // window.open with the noopener feature returns null even on success, which the test above
        // would take for a blocked pop-up.
        w.opener = null;
    } catch (e) {
    }
    return 1;
});
// clang-format on

// clang-format off
EM_JS(int, tw_copy_text, (const char* text), {
    var t = UTF8ToString(text);
    var fallback = function() {
        // The copy command takes the current selection, so the text must sit in an element that is
        // in the document and selected. Fixed position keeps the page's layout as it is, and zero
        // opacity hides the element for the moment it exists.
        var area = document.createElement("textarea");
        area.value = t;
        area.style.position = "fixed";
        area.style.opacity = "0";
        document.body.appendChild(area);
        area.select();
        var ok = false;
        try {
            ok = document.execCommand("copy");
        } catch (e) {
        }
        document.body.removeChild(area);
        return ok;
    };
    Module.tessaly.clipboard = t;
    if (navigator.clipboard && window.isSecureContext) {
        // The write finishes after this function has returned, so the 1 below means that the copy
        // was started. A refusal arrives later in the catch, which tries the older command and
        // logs only if that fails too.
        navigator.clipboard.writeText(t).catch(function(e) {
            if (!fallback())
                console.error("Clipboard: the text could not be copied: " + e);
        });
        return 1;
    }
    return fallback() ? 1 : 0;
});
// clang-format on

// Shares a text through the share sheet; returns 0 when the browser has none.
// clang-format off
EM_JS(int, tw_share_text, (const char* text), {
    var t = UTF8ToString(text);
    Module.tessaly.shared.push({kind: "text", text: t});
    if (!navigator.share)
        return 0;
    navigator.share({text: t}).catch(function(e) {
        // AbortError is the user closing the sheet, which is a choice and not worth an error line.
        if (e && e.name !== "AbortError")
            console.error("Share: the share sheet failed: " + e);
    });
    return 1;
});
// clang-format on

// Turns RGB or RGBA pixels (rows bottom up) into a PNG and shares it as a file, or downloads it
// where the browser cannot share files. Returns 1 when it goes to the share sheet, 0 when it is
// downloaded: asked up front with a file of the same kind, since the picture is made later.
// clang-format off
EM_JS(int, tw_share_image, (const uint8_t* pixels, int width, int height, int bpp), {
    var sheet = false;
    try {
        // The eight-byte file is never shared; it only lets canShare answer for the PNG type. Any
        // exception on the way leaves sheet false, and the picture is downloaded.
        sheet = !!(navigator.canShare && navigator.share &&
                   navigator.canShare({files: [new File([new Uint8Array(8)], "Tessaly.png",
                                                        {type: "image/png"})]}));
    } catch (e) {
    }
    var canvas = document.createElement("canvas");
    canvas.width = width;
    canvas.height = height;
    var ctx = canvas.getContext("2d");
    var data = ctx.createImageData(width, height);
    for (var row = 0; row < height; ++row) {
        // The canvas counts rows from the top and the source from the bottom: with height 3,
        // canvas row 0 reads source row 2. Rows must be packed without padding, as the stride is
        // exactly width * bpp. All pixels are copied before this function returns, so the caller's
        // buffer need not outlive the call although the PNG is encoded later.
        var src = pixels + (height - 1 - row) * width * bpp;
        for (var col = 0; col < width; ++col) {
            var s = src + col * bpp;
            // Canvas data has four bytes per pixel whatever bpp is: with width 4, row 1 and column
            // 2 start at (4 + 2) * 4 = 24.
            var d = (row * width + col) * 4;
            data.data[d] = HEAPU8[s];
            data.data[d + 1] = HEAPU8[s + 1];
            data.data[d + 2] = HEAPU8[s + 2];
            // RGB sources carry no alpha, so those pixels are made opaque; a zero here would make
            // them invisible.
            data.data[d + 3] = bpp === 4 ? HEAPU8[s + 3] : 255;
        }
    }
    ctx.putImageData(data, 0, 0);
    var stamp = new Date().toISOString().replace(/[:.]/g, "-");
    var name = "Tessaly-" + stamp + ".png";
    canvas.toBlob(
        function(blob) {
            if (!blob) {
                console.error("Share: the picture could not be encoded");
                return;
            }
            Module.tessaly.shared.push({kind: "image", name: name, bytes: blob.size});
            var download = function() {
                var a = document.createElement("a");
                a.href = URL.createObjectURL(blob);
                a.download = name;
                document.body.appendChild(a);
                a.click();
                document.body.removeChild(a);
                // The object URL is kept for ten seconds because the browser may still be reading
                // it after click returns; revoking it then lets the blob's memory go.
                setTimeout(
                    function() { URL.revokeObjectURL(a.href); }, 10000);
                console.log("Share: the picture was downloaded as " + name);
            };
            var file = null;
            try {
                file = new File([blob], name, {
                    type:
                        "image/png"
                });
            } catch (e) {
            }
            if (sheet && file && navigator.canShare({files: [file]})) {
                navigator.share({files: [file]}).catch(function(e) {
                    if (e && e.name === "AbortError")
                        return;
                    console.error("Share: the share sheet failed (" + e + "); downloading instead");
                    download();
                });
            } else {
                download();
            }
        },
        "image/png");
    return sheet ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(double, tw_epoch_ms, (), { return Date.now(); });

// The first word supplies the upper 32 bits: words 1 and 5 give 4294967296 + 5 = 4294967301. The
// value crosses to C++ as a double, which holds 53 significant bits, so larger results are rounded
// in their lowest bits.
EM_JS(double, tw_random_seed, (), {
    var words = new Uint32Array(2);
    crypto.getRandomValues(words);
    return words[0] * 4294967296 + words[1];
});
// clang-format on

std::string TakeString(char* raw) {
    // Takes ownership of raw, which must come from _malloc and must not be used afterwards. Null
    // gives an empty string.
    if (!raw)
        return {};
    std::string s(raw);
    std::free(raw);
    return s;
}

// Both names are keys of data that outlives the page: renaming one makes the browser look like a
// new device or leaves the old event record behind.
constexpr const char* kDeviceItem = "tessaly.device";
constexpr const char* kAnalyticsItem = "tessaly.analytics";

// clang-format off
EM_JS(double, tw_analytics_epoch_ms, (), { return Date.now(); });
// clang-format on

// The record as every use of it expects it: an object whose known members have their kinds.
bool WellShaped(const nlohmann::json& doc) {
    // The parser reports broken text as a discarded value instead of throwing, so that is tested
    // before the members are looked up.
    if (doc.is_discarded() || !doc.is_object())
        return false;
    // A missing member passes, because Write creates it on demand. One of the wrong kind must not
    // pass: indexing a string by property name in Write would make the JSON library throw. So {}
    // is accepted and {"events": {}} is not.
    auto kind = [&doc](const char* key, nlohmann::json::value_t expected) {
        auto it = doc.find(key);
        return it == doc.end() || it->type() == expected;
    };
    return kind("userProperties", nlohmann::json::value_t::object) &&
           kind("userId", nlohmann::json::value_t::string) &&
           kind("events", nlohmann::json::value_t::array);
}

nlohmann::json LoadAnalytics() {
    std::optional<std::string> raw = StorageGet(kAnalyticsItem);
    if (!raw)
        return nlohmann::json::object();
    // The last argument turns exceptions off, so damaged text reaches WellShaped as a discarded
    // value.
    nlohmann::json doc = nlohmann::json::parse(*raw, nullptr, false);
    if (!WellShaped(doc)) {
        // Set aside once, so that the next start finds a record it can use.
        std::string aside = std::string(kAnalyticsItem) + ".corrupt-" +
                            std::to_string(static_cast<long long>(tw_analytics_epoch_ms()));
        // The copy is written before the original is removed, so for a moment both need room. In a
        // nearly full storage the copy can be refused; the original goes all the same, or every
        // later load would stumble over it again.
        const bool kept = StorageSet(aside, *raw);
        StorageRemove(kAnalyticsItem);
        Log::Error(std::string("Analytics: the recorded events could not be read; ") +
                   (kept ? "kept them aside as " + aside : "removed them (no room to keep them)") +
                   " and started a new record");
        return nlohmann::json::object();
    }
    return doc;
}

}  // namespace

double EpochSeconds() {
    return tw_epoch_ms() / 1000.0;
}

uint64_t RandomSeed() {
    return static_cast<uint64_t>(tw_random_seed());
}

// The names are those of the desktop's locale table (platform/sim/local_system.cpp), so a
// browser and a desktop in one language pick the same texts.
std::string LanguageOfTag(std::string tag) {
    // The unsigned char parameter matters: std::tolower has undefined behaviour for negative
    // values, which plain char can give for bytes above 127.
    std::transform(tag.begin(), tag.end(), tag.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::replace(tag.begin(), tag.end(), '_', '-');
    // Without a hyphen, find returns npos and substr keeps the whole tag, so "de" and "de-CH" both
    // give "de".
    std::string primary = tag.substr(0, tag.find('-'));
    // Chinese is decided by script or region anywhere in the tag: "zh-Hant" and "zh-HK" are
    // traditional, while "zh-SG" and a bare "zh" are simplified.
    if (primary == "zh") {
        bool traditional =
            tag.find("-hant") != std::string::npos || tag.find("-tw") != std::string::npos ||
            tag.find("-hk") != std::string::npos || tag.find("-mo") != std::string::npos;
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    // Some languages stand under two or more codes because browsers may report an older one: "iw"
    // beside "he", "in" beside "id".
    static const std::map<std::string, std::string> kNames = {
        {"af", "Afrikaans"},     {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
        {"bg", "Bulgarian"},     {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
        {"nl", "Dutch"},         {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
        {"fi", "Finnish"},       {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
        {"he", "Hebrew"},        {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"},    {"in", "Indonesian"}, {"it", "Italian"},    {"ja", "Japanese"},
        {"ko", "Korean"},        {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"nb", "Norwegian"},
        {"nn", "Norwegian"},     {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},      {"ru", "Russian"},    {"hr", "Croatian"},   {"sr", "Serbian"},
        {"sh", "SerboCroatian"}, {"sk", "Slovak"},     {"sl", "Slovenian"},  {"es", "Spanish"},
        {"sv", "Swedish"},       {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},
        {"vi", "Vietnamese"},    {"hi", "Hindi"},      {"bn", "Bengali"},    {"ta", "Tamil"},
        {"sw", "Swahili"},       {"cy", "Welsh"},      {"sq", "Albanian"},   {"bs", "Bosnian"},
    };
    auto it = kNames.find(primary);
    return it == kNames.end() ? "Unknown" : it->second;
}

// ---------------------------------------------------------------- the device

std::string WebSystem::DeviceLanguage() const {
    return LanguageOfTag(TakeString(tw_browser_language()));
}

bool WebSystem::PrefersReducedMotion() const {
    return tw_prefers_reduced_motion() != 0;
}

bool WebSystem::PrefersDarkColours() const {
    return tw_media_matches("(prefers-color-scheme: dark)") != 0;
}

bool WebSystem::PrefersMoreContrast() const {
    return tw_media_matches("(prefers-contrast: more)") != 0 ||
           tw_media_matches("(forced-colors: active)") != 0;
}

bool WebSystem::CanVibrate() const {
    return tw_can_vibrate() != 0;
}

void WebSystem::Vibrate(int milliseconds) {
    tw_vibrate(milliseconds);
}

std::string WebSystem::DeviceUniqueIdentifier() {
    // An empty stored value counts as missing and is replaced by a new identifier.
    if (std::optional<std::string> id = StorageGet(kDeviceItem); id && !id->empty())
        return *id;
    // Sixteen random bytes become 32 hex digits. Adding 256 before the conversion keeps leading
    // zeros: byte 10 becomes 266, "10a", and then "0a".
    std::string id = TakeString(tw_random_id());
    if (!StorageSet(kDeviceItem, id))
        Log::Error(
            "Device: the identifier could not be kept in local storage; it lasts this visit");
    return id;
}

bool WebSystem::OpenURL(const std::string& url) {
    // An address without a colon is taken whole as its scheme, so a relative one such as
    // "page.html" is refused below. Lower-casing first lets "HTTPS:" through.
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Log::Error("OpenURL: refused an address that is not http, https or mailto: " + url);
        return false;
    }
    if (!tw_open_url(url.c_str())) {
        Log::Error("OpenURL: the browser did not open " + url + " (pop-ups blocked?)");
        return false;
    }
    Log::Info("OpenURL: " + url);
    return true;
}

bool WebSystem::SetClipboardText(const std::string& text) {
    return tw_copy_text(text.c_str()) != 0;
}

// The cache is mutable so that this const method can fill it, and an empty string stands for "not
// asked yet". Once filled it stays for the life of the object.
std::string WebSystem::NumberGroupSeparator() const {
    // Asked of the browser once: making its number format costs tens of milliseconds on a phone,
    // and the score line and the announcements write numbers at every move.
    if (groupSeparator_.empty())
        groupSeparator_ = TakeString(tw_group_separator());
    return groupSeparator_;
}

// ---------------------------------------------------------------- sharing

ShareOutcome WebShare::ShareImage(const Texture& image) {
    // The cast makes the product a size_t, not an int. A negative dimension would wrap to a huge
    // number here, but the sign tests below reject it. A 100 x 50 RGBA picture needs 20000 bytes;
    // requiring that many keeps the JavaScript loop, which has no bounds check of its own, inside
    // the pixel buffer.
    size_t need = static_cast<size_t>(image.width()) * image.height() * image.bytesPerPixel();
    if (image.width() <= 0 || image.height() <= 0 || image.pixels().size() < need) {
        Log::Error("Share: the picture is empty; nothing was shared");
        return ShareOutcome::NotShared;
    }
    ++images_;
    Log::Info("Share: sharing a picture of " + std::to_string(image.width()) + " x " +
              std::to_string(image.height()));
    if (tw_share_image(image.pixels().data(), image.width(), image.height(), image.bytesPerPixel()))
        return ShareOutcome::Sheet;
    return ShareOutcome::Saved;
}

ShareOutcome WebShare::ShareText(const std::string& text) {
    // Kept before any attempt, so lastText reports the text even when nothing could be shared.
    lastText_ = text;
    if (tw_share_text(text.c_str())) {
        Log::Info("Share: text handed to the share sheet: " + text);
        return ShareOutcome::Sheet;
    }
    // Reached only when the browser has no share sheet. A sheet that opens and then fails is just
    // logged, as the outcome has been returned by then.
    if (system_.SetClipboardText(text)) {
        Log::Info("Share: no share sheet in this browser; text copied to the clipboard: " + text);
        return ShareOutcome::Copied;
    }
    Log::Error("Share: no share sheet and no clipboard in this browser; text: " + text);
    return ShareOutcome::NotShared;
}

// ---------------------------------------------------------------- notifications

int WebNotifications::SendNotification(const LocalNotification& notification) {
    double now = emscripten_get_now();
    // Entries already due are dropped first, so the list does not grow with past notifications
    // over a long visit.
    std::erase_if(pending_, [now](const Entry& e) { return e.dueMs <= now; });
    // Due times are in milliseconds on the page's own clock: at 2000, a delay of 60 seconds is due
    // at 62000.
    pending_.push_back({now + notification.delaySeconds * 1000.0, notification});
    // The stable sort keeps notifications with the same due time in the order they were scheduled.
    std::stable_sort(pending_.begin(), pending_.end(),
                     [](const Entry& a, const Entry& b) { return a.dueMs < b.dueMs; });
    Log::Info("Notifications: the browser shows no notifications; \"" + notification.title +
              "\" would show in " +
              std::to_string(static_cast<long long>(notification.delaySeconds)) + " s");
    return nextId_++;
}

void WebNotifications::CancelAllNotifications() {
    pending_.clear();
}

std::vector<LocalNotification> WebNotifications::Pending() const {
    // Being const, this filters out past entries instead of erasing them. One due exactly now
    // counts as past, the same boundary SendNotification uses.
    double now = emscripten_get_now();
    std::vector<LocalNotification> out;
    for (auto& e : pending_)
        if (e.dueMs > now)
            out.push_back(e.notification);
    return out;
}

// ---------------------------------------------------------------- analytics

// A storage that is full now may have room later: the record is kept whenever local storage can
// be read at all, and each write tries again.
AsyncOperation<DependencyStatus> WebAnalytics::CheckAndFixDependencies() {
    // The operation is completed before it is returned, so the caller has its answer at once.
    AsyncOperation<DependencyStatus> op;
    op.Complete(
        0, StorageReadable() ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
    return op;
}

void WebAnalytics::Write() {
    nlohmann::json doc = LoadAnalytics();
    // An empty userId_ means that this page has set none, and the identifier already stored stays.
    if (!userId_.empty())
        doc["userId"] = userId_;
    // Merged name by name, so properties stored on earlier visits remain unless this page sets the
    // same name.
    for (auto& [name, value] : properties_.items())
        doc["userProperties"][name] = value;
    // Indexing a missing member creates it as null, which the next test turns into an array.
    nlohmann::json& events = doc["events"];
    if (!events.is_array())
        events = nlohmann::json::array();
    for (auto& event : unwritten_)
        events.push_back(event);
    // Drops the oldest events from the front: 498 stored and 5 new make 503, so the first 3 go.
    if (events.size() > static_cast<size_t>(kMaxEvents))
        events.erase(events.begin(),
                     events.begin() + static_cast<long>(events.size() - kMaxEvents));
    // The replace handler puts a substitute character in place of invalid UTF-8; with the default
    // handler, dump would throw on such a name or value.
    const bool written = StorageSet(
        kAnalyticsItem, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    if (!written && !failing_)
        Log::Error(
            "Analytics: the event record could not be written to local storage (full?); "
            "it is kept and written with a later event");
    else if (written && failing_)
        Log::Info("Analytics: the event record is written to local storage again");
    // Set only after both messages have been decided, since they compare this result with the
    // previous one.
    failing_ = !written;
    // The queue is emptied only once the events are stored. After a refusal the stored record is
    // unchanged, so the next Write can append the whole queue without doubling any event.
    if (written) {
        unwritten_ = nlohmann::json::array();
    } else if (unwritten_.size() > static_cast<size_t>(kMaxEvents)) {
        // Bounds memory while storage keeps refusing: at 501 waiting events the oldest one is
        // dropped.
        unwritten_.erase(unwritten_.begin(),
                         unwritten_.begin() + static_cast<long>(unwritten_.size() - kMaxEvents));
    }
}

void WebAnalytics::SetUserProperty(std::string_view name, std::string_view value) {
    properties_[std::string(name)] = std::string(value);
    Write();
}

void WebAnalytics::SetUserId(std::string_view id) {
    userId_ = std::string(id);
    Write();
}

void WebAnalytics::LogEvent(std::string_view name, std::string_view parameter, double value) {
    // Events logged while collection is off are dropped, not queued for later.
    if (!enabled_)
        return;
    // Each inner pair begins with a string, so the JSON library builds one object with four
    // members, not an array of arrays.
    unwritten_.push_back({{"time", EpochSeconds()},
                          {"name", std::string(name)},
                          {"parameter", std::string(parameter)},
                          {"value", value}});
    Write();
    Log::Info("Analytics: " + std::string(name) + " " + std::string(parameter) + "=" +
              std::to_string(value));
}

}  // namespace engine::web
