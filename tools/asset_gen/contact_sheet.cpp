/*
 * Lays out one tall picture for checking the generated images: a grid of them all, the pipe
 * letters in four rotations per skin, level 1 in each skin, and the mock screens. Section heights
 * are added up first because the canvas needs its size before drawing starts; then y walks down
 * through the same sections. Images come from one Library, which caches them and notes those that
 * fail to load, and that list decides at the end whether the sheet is written.
 */
#include "contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "canvas.h"
#include "contact_board.h"
#include "contact_mocks.h"
#include "manifest.h"

namespace assetgen {

namespace {

using SurfacePtr = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;

// Returns an owned surface, or a null pointer when the file can't be read or converted. PNG files
// are read by cairo and anything else by SDL_image.
SurfacePtr loadImage(const std::string& path) {
    if (path.ends_with(".png")) {
        cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
        // On failure cairo returns an error surface and not null, so the status has to be tested
        // and the surface still released.
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return {nullptr, cairo_surface_destroy};
        }
        return {s, cairo_surface_destroy};
    }
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return {nullptr, cairo_surface_destroy};
    // ARGB8888 has the same 32-bit layout as cairo's RGB24, which ignores the top byte, so pixels
    // can be copied unchanged.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!rgb) return {nullptr, cairo_surface_destroy};
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, rgb->w, rgb->h);
    unsigned char* dst = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < rgb->h; ++y)
        std::copy_n(static_cast<unsigned char*>(rgb->pixels) + y * rgb->pitch, rgb->w * 4, dst + y * stride);
    SDL_FreeSurface(rgb);
    // Cairo must be told that the pixels were changed behind its back.
    cairo_surface_mark_dirty(s);
    return {s, cairo_surface_destroy};
}

// Loads each picture once and owns it; pointers from get stay valid as long as the Library lives.
class Library {
public:
    explicit Library(std::string dir) : dir_(std::move(dir)) {}
    cairo_surface_t* get(const std::string& name) {
        auto it = cache_.find(name);
        // A failed load is cached as null too, so the disk isn't tried again. The name is still
        // noted on every request and can appear in missing_ more than once.
        if (it == cache_.end()) it = cache_.emplace(name, loadImage(dir_ + "/" + name)).first;
        if (!it->second) missing_.push_back(name);
        return it->second.get();
    }
    const std::vector<std::string>& missing() const { return missing_; }

private:
    std::string dir_;
    std::map<std::string, SurfacePtr> cache_;
    std::vector<std::string> missing_;
};

void label(cairo_t* cr, const std::string& s, double x, double y, double size = 11) {
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_set_source_rgb(cr, 0.85, 0.88, 0.9);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, s.c_str());
}

// Squares of 10 units make transparent parts of a picture visible. The last row and column may
// pass the edge and are trimmed by the clip.
void checker(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    for (int i = 0; i * 10 < w; ++i)
        for (int j = 0; j * 10 < h; ++j) {
            const double v = ((i + j) % 2) ? 0.36 : 0.30;
            cairo_set_source_rgb(cr, v, v, v + 0.02);
            cairo_rectangle(cr, x + i * 10, y + j * 10, 10, 10);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

// Level 1 solved, with the standard network at its offsets (0, 0) and (-80, 80).
void drawLevelOne(cairo_t* cr, const PictureSource& pics, int skin, double ox, double oy, double w, double h) {
    const double bx0 = -300, by0 = -260;  // board point at the region's top-left
    cairo_save(cr);
    cairo_rectangle(cr, ox, oy, w, h);
    cairo_clip(cr);
    // The background has to cover the region both ways: 1.25 is the inverse of its 0.8 height
    // ratio. For 760 x 600 the width is max(760, 750) = 760 and the height 608.
    const double bgW = std::max(w, h * 1.25);
    placeImage(cr, pics("tlo_gra_1.jpg"), ox + w / 2, oy + h / 2, bgW, bgW * 0.8, 0);
    // Puts board point (-300, -260) at the region's corner, so the first tile is centred 300 right
    // of it and 260 below.
    cairo_translate(cr, ox - bx0, oy - by0);
    // The runs go on off the region.
    std::vector<PlacedPipe> feed = levelOneFeed(), outlet = levelOneOutlet();
    for (int y = -240; y >= -720; y -= 80) feed.push_back({"i", -200, double(y), 90});
    feed.push_back({"i", -200, -720, 90});
    feed.push_back({"i", -200, -800, 90});
    for (int y = 160; y <= 640; y += 80) outlet.push_back({"i", 480, double(y), 90});
    outlet.push_back({"n", 480, 700, 90});
    for (int y = 780; y <= 1180; y += 80) outlet.push_back({"i", 480, double(y), 90});
    drawLevelOneBoard(cr, pics, skin, feed, outlet);
    cairo_restore(cr);
    label(cr, "level 1 solved, skin " + std::to_string(skin), ox + 8, oy + 18, 14);
}

}  // namespace

bool renderContactSheet(const std::string& outPng, const std::string& dir) {
    Library lib(dir);
    const auto entries = imageList();
    const double sheetW = 2400, cell = 200, gap = 12;
    const int perRow = int(sheetW / cell);

    // Indexed by skin number, so slot 0 stays empty and kSkinCount may not exceed 3.
    std::vector<std::string> letters[4];
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        letters[skin] = tileLetters();
        // begin and end come from separate calls, so networkLetters() must return a reference to
        // the same container both times.
        letters[skin].insert(letters[skin].end(), networkLetters().begin(), networkLetters().end());
        if (skin == 1) letters[skin].insert(letters[skin].end(), pipelineLetters().begin(), pipelineLetters().end());
    }
    // Four 80-unit tiles at a pitch of 84 plus a gap make 360, so 2400 holds six letters in a row.
    const double letterBlockW = 4 * 84 + 24, letterBlockH = 84 + 26;
    const int lettersPerRow = int(sheetW / letterBlockW);
    double lettersH = 0;
    for (int skin = 1; skin <= kSkinCount; ++skin)
        lettersH += 30 + std::ceil(letters[skin].size() / double(lettersPerRow)) * letterBlockH;
    // Dividing as double lets ceil count a part-filled row: 25 entries at 12 per row take 3 rows.
    const double imagesH = std::ceil(entries.size() / double(perRow)) * (cell + 24);
    const double boardH = 600, boardW = 760;
    const double mockRows = std::ceil(kMockCount / 3.0), mockH = mockRows * (kMockH + 40);
    // These sums must keep up with the steps of y below; a section that grows only there would run
    // off the canvas.
    const double sheetH = 40 + imagesH + 30 + lettersH + 30 + boardH + 30 + mockH + 20;

    Canvas c(sheetW, sheetH, 1);
    cairo_t* cr = c.cr();
    cairo_set_source_rgb(cr, 0.13, 0.14, 0.16);
    cairo_paint(cr);

    double y = 10;
    label(cr, "Every generated picture (base size, scaled down to fit a cell where larger)", 10, y + 16, 16);
    y += 30;
    for (size_t i = 0; i < entries.size(); ++i) {
        // Integer division gives the row: entry 13 goes to column 1 of row 1.
        const double x = (i % perRow) * cell, yy = y + (i / perRow) * (cell + 24);
        const ImageEntry& s = entries[i];
        // Only shrinks. A picture 376 wide and no higher gets 188 / 376 = 0.5, while one that fits
        // in 188 x 188 keeps its size.
        const double k = std::min({1.0, (cell - gap) / s.w, (cell - gap) / s.h});
        checker(cr, x + 4, yy + 4, cell - 8, cell - 8);
        placeImage(cr, lib.get(s.name), x + cell / 2, yy + cell / 2, s.w * k, s.h * k, 0);
        label(cr, s.name + " " + std::to_string(s.w) + "x" + std::to_string(s.h), x + 4, yy + cell + 12, 9);
    }
    y += imagesH + 10;

    label(cr, "Pipe letters at rotations 0, 90, 180, 270 (clockwise)", 10, y + 16, 16);
    y += 30;
    for (int skin = 1; skin <= kSkinCount; ++skin) {
        label(cr, "skin " + std::to_string(skin), 10, y + 16, 14);
        y += 26;
        const auto& ls = letters[skin];
        for (size_t i = 0; i < ls.size(); ++i) {
            const double x = (i % lettersPerRow) * letterBlockW + 10;
            const double yy = y + (i / lettersPerRow) * letterBlockH;
            label(cr, ls[i], x, yy + 12, 11);
            for (int r = 0; r < 4; ++r) {
                const double tx = x + r * 84, ty = yy + 18;
                cairo_rectangle(cr, tx, ty, 80, 80);
                cairo_set_source_rgb(cr, 0.2, 0.22, 0.24);
                cairo_fill(cr);
                // The half-unit offset centres the 1-unit line on a ring of pixels just outside
                // the tile, so it stays sharp and the tile doesn't cover it.
                cairo_rectangle(cr, tx - 0.5, ty - 0.5, 81, 81);
                cairo_set_source_rgb(cr, 0.42, 0.44, 0.46);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
                placeImage(cr, lib.get(pipeName(skin, ls[i])), tx + 40, ty + 40, 80, 80, r * 90);
            }
        }
        // The 4 here and the 26 under the skin's heading make up the 30 per skin counted in
        // lettersH.
        y += std::ceil(ls.size() / double(lettersPerRow)) * letterBlockH + 4;
    }
    y += 20;
    // Holds lib by reference, so it must not be used after lib is gone. Boards and mocks share the
    // cache with the grids above.
    const PictureSource pics = [&lib](const std::string& n) { return lib.get(n); };
    for (int skin = 1; skin <= kSkinCount; ++skin)
        drawLevelOne(cr, pics, skin, 10 + (skin - 1) * (boardW + 20), y, boardW, boardH);
    y += boardH + 30;

    for (int i = 0; i < kMockCount; ++i) {
        const double mx = 10 + (i % 3) * (kMockW + 20), my = y + (i / 3) * (kMockH + 40) + 22;
        const std::string caption = drawMock(cr, pics, i, mx, my);
        label(cr, caption + " (mock-up, 640 x 360, stand-in font)", mx, my - 6, 14);
    }

    // Must follow all drawing, since the list fills up as pictures are requested.
    for (const auto& m : lib.missing()) std::fprintf(stderr, "contact sheet: missing %s\n", m.c_str());
    // With even one picture missing, the sheet isn't written and the result is false, as it is
    // when writing fails.
    return lib.missing().empty() && writePng(c.surface(), outPng);
}

}  // namespace assetgen
