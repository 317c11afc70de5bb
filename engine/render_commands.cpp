#include "engine/render_commands.h"

#include <algorithm>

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

std::vector<raster::IRect> damageBetween(const DrawList& before, const DrawList& after, const raster::IRect& screen) {
    std::vector<raster::IRect> rects;
    auto add = [&](const DrawCommand& c) {
        raster::IRect r = c.bounds.intersect(c.clip).intersect(screen);
        if (!r.empty()) rects.push_back(r);
    };
    if (before.size() == after.size()) {
        // Commands in the same places: a pixel that no changed command touches is drawn by the
        // same commands in the same order in both frames.
        for (size_t i = 0; i < before.size(); ++i)
            if (!(before[i] == after[i])) {
                add(before[i]);
                add(after[i]);
            }
    } else {
        // Something came or went: everything between the common beginning and the common end.
        size_t n = std::min(before.size(), after.size()), head = 0, tail = 0;
        while (head < n && before[head] == after[head]) ++head;
        while (tail < n - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
        for (size_t i = head; i < before.size() - tail; ++i) add(before[i]);
        for (size_t i = head; i < after.size() - tail; ++i) add(after[i]);
    }
    return merge(std::move(rects));
}

}  // namespace eng
