#include "engine/render/render_commands.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

int64_t area(const raster::IRect& r) { return r.empty() ? 0 : static_cast<int64_t>(r.x1 - r.x0) * (r.y1 - r.y0); }

raster::IRect unite(const raster::IRect& a, const raster::IRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Few rectangles keep the redraw cheap to set up; two that overlap, or whose joint box wastes
// little, become one.
std::vector<raster::IRect> merge(std::vector<raster::IRect> rects) {
    constexpr size_t kMaxRects = 8, kManyRects = 64;
    if (rects.size() > kManyRects) {
        raster::IRect all = rects[0];
        for (auto& r : rects) all = unite(all, r);
        return {all};
    }
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < rects.size() && !again; ++i)
            for (size_t j = i + 1; j < rects.size() && !again; ++j) {
                raster::IRect u = unite(rects[i], rects[j]);
                if (!rects[i].intersect(rects[j]).empty() || area(u) <= area(rects[i]) + area(rects[j])) {
                    rects[i] = u;
                    rects.erase(rects.begin() + static_cast<long>(j));
                    again = true;
                }
            }
    }
    while (rects.size() > kMaxRects) {
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                int64_t grow = area(unite(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (grow < best) {
                    best = grow;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = unite(rects[bi], rects[bj]);
        rects.erase(rects.begin() + static_cast<long>(bj));
    }
    return rects;
}

}  // namespace

raster::IRect opaqueArea(const DrawCommand& c) {
    raster::IRect r;
    if (c.type == DrawCommand::Type::Picture && c.aligned && c.pic->opaque() && c.tint.a >= 1) {
        r = {c.x, c.y, c.x + c.w, c.y + c.h};
    } else if (c.type == DrawCommand::Type::Rect && c.top[3] >= 1 && c.bottom[3] >= 1) {
        using raster::pixelRound;
        r = {pixelRound(std::min(c.v[0], c.v[2])), pixelRound(std::min(c.v[1], c.v[3])), pixelRound(std::max(c.v[0], c.v[2])),
             pixelRound(std::max(c.v[1], c.v[3]))};
    }
    return r.intersect(c.clip);
}

std::vector<raster::IRect> damageBetween(const DrawList& before, const DrawList& after, const raster::IRect& screen) {
    std::vector<raster::IRect> rects;
    auto add = [&](const DrawCommand& c) {
        raster::IRect r = c.bounds.intersect(c.clip).intersect(screen);
        if (!r.empty()) rects.push_back(r);
    };
    // The commands both frames have, in the same order, are matched up; every other one is damage.
    // A pixel that no unmatched command touches is then drawn by the same commands in the same
    // order in both frames. Matching looks a few commands ahead, enough for what comes and goes
    // between two frames (digits of a rolling wheel entering and leaving their window, say).
    constexpr size_t kLookAhead = 16;
    const size_t n = before.size(), m = after.size();
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (before[i] == after[j]) {
            ++i;
            ++j;
            continue;
        }
        size_t skipBefore = 1, skipAfter = 1;
        for (size_t k = 1; k <= kLookAhead; ++k) {
            if (i + k < n && before[i + k] == after[j]) {
                skipBefore = k;
                skipAfter = 0;
                break;
            }
            if (j + k < m && before[i] == after[j + k]) {
                skipBefore = 0;
                skipAfter = k;
                break;
            }
            if (i + k < n && j + k < m && before[i + k] == after[j + k]) {
                skipBefore = skipAfter = k;
                break;
            }
        }
        for (size_t k = 0; k < skipBefore && i < n; ++k) add(before[i++]);
        for (size_t k = 0; k < skipAfter && j < m; ++k) add(after[j++]);
    }
    while (i < n) add(before[i++]);
    while (j < m) add(after[j++]);
    return merge(std::move(rects));
}

}  // namespace eng
