#include "platform/web/draw_calls.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <unordered_map>

namespace engine::web {

namespace {

// Anti-aliasing reaches a pixel beyond an edge; two make rounding safe.
constexpr float kEdge = 2;
// Regions closer than this are painted as one.
constexpr int kJoin = 16;
// More of the canvas than this changed: it is painted whole.
constexpr double kWholeShare = 0.6;

size_t HashOf(const DrawCall& c) {
    size_t h = std::hash<int>()(static_cast<int>(c.kind) * 1000003 + c.id);
    auto mix = [&h](float v) { h = h * 1099511628211ULL ^ std::hash<float>()(v); };
    for (float v : c.m)
        mix(v);
    for (float v : c.color)
        mix(v);
    mix(c.w);
    mix(c.h);
    return h ^ std::hash<std::string>()(c.text);
}

Box Join(const Box& a, const Box& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

bool Near(const Box& a, const Box& b) {
    return a.x0 < b.x1 + kJoin && b.x0 < a.x1 + kJoin && a.y0 < b.y1 + kJoin && b.y0 < a.y1 + kJoin;
}

}  // namespace

bool DrawCall::operator==(const DrawCall& o) const {
    return kind == o.kind && id == o.id &&
           std::equal(std::begin(m), std::end(m), std::begin(o.m)) && w == o.w && h == o.h &&
           std::equal(std::begin(color), std::end(color), std::begin(o.color)) &&
           radius == o.radius && size == o.size && version == o.version && text == o.text;
}

Box BoundsOf(const DrawCall& c) {
    const float* m = c.m;
    float xs[4], ys[4];
    const float px[4] = {0, c.w, 0, c.w}, py[4] = {0, 0, c.h, c.h};
    for (int i = 0; i < 4; ++i) {
        xs[i] = m[0] * px[i] + m[2] * py[i] + m[4];
        ys[i] = m[1] * px[i] + m[3] * py[i] + m[5];
    }
    float margin = kEdge;
    if (c.kind == DrawCall::Kind::Text) {
        // Glyphs reach past the line's box (accents, descenders, italics): half the font size.
        float scale = std::sqrt(m[0] * m[0] + m[1] * m[1]);
        margin += 0.6f * c.size * std::max(scale, std::sqrt(m[2] * m[2] + m[3] * m[3]));
    }
    auto [x0, x1] = std::minmax_element(std::begin(xs), std::end(xs));
    auto [y0, y1] = std::minmax_element(std::begin(ys), std::end(ys));
    return {static_cast<int>(std::floor(*x0 - margin)), static_cast<int>(std::floor(*y0 - margin)),
            static_cast<int>(std::ceil(*x1 + margin)), static_cast<int>(std::ceil(*y1 + margin))};
}

bool Intersects(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::optional<std::vector<Box>> Damage(const std::vector<DrawCall>& before,
                                       const std::vector<DrawCall>& now, int width, int height) {
    // Pair every call of `now` with an equal one of `before` (each used once).
    std::unordered_multimap<size_t, size_t> waiting;
    for (size_t i = 0; i < before.size(); ++i)
        waiting.emplace(HashOf(before[i]), i);
    std::vector<bool> kept(before.size(), false);
    std::vector<Box> changed;
    long long lastKept = -1;
    for (const DrawCall& call : now) {
        auto [first, last] = waiting.equal_range(HashOf(call));
        auto match = std::find_if(first, last, [&](auto& e) { return before[e.second] == call; });
        if (match == last) {
            changed.push_back(BoundsOf(call));
            continue;
        }
        auto at = static_cast<long long>(match->second);
        waiting.erase(match);
        // Calls that stayed but came in another order may cover each other differently.
        if (at < lastKept)
            return std::nullopt;
        lastKept = at;
        kept[static_cast<size_t>(at)] = true;
    }
    for (size_t i = 0; i < before.size(); ++i)
        if (!kept[i])
            changed.push_back(BoundsOf(before[i]));

    // Clipped to the canvas and merged where they touch or nearly do.
    std::vector<Box> regions;
    for (Box b : changed) {
        b = {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, width), std::min(b.y1, height)};
        if (b.x0 >= b.x1 || b.y0 >= b.y1)
            continue;
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < regions.size(); ++i)
                if (Near(regions[i], b)) {
                    b = Join(b, regions[i]);
                    regions.erase(regions.begin() + static_cast<long>(i));
                    merged = true;
                    break;
                }
        }
        regions.push_back(b);
    }
    double area = 0;
    for (const Box& b : regions)
        area += static_cast<double>(b.x1 - b.x0) * (b.y1 - b.y0);
    if (area > kWholeShare * width * height)
        return std::nullopt;
    return regions;
}

}  // namespace engine::web
