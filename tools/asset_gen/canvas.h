#pragma once
// A cairo image surface whose user space is the image's base size in content units,
// so one drawing routine serves the base file and its "@2x" and "@4x" variants.
#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>

namespace assetgen {

class Canvas {
public:
    Canvas(double w, double h, double scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    double w() const { return w_; }  // base units
    double h() const { return h_; }
    double scale() const { return scale_; }
    int pixelWidth() const { return pw_; }
    int pixelHeight() const { return ph_; }

private:
    double w_, h_, scale_;
    int pw_, ph_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

using DrawFn = std::function<void(Canvas&)>;

// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writePng(cairo_surface_t* s, const std::string& path);
bool writeJpeg(cairo_surface_t* s, const std::string& path, int quality);

// A soft blurred copy of the drawing's own outline, painted beneath it in black.
// radius, dx and dy are in base units. With replicateEdges the blur treats the
// image as continuing past its border, so shapes that run off an edge (open pipe
// ends) get the same shade as their neighbour tile gives them.
void softShadow(Canvas& c, double radius, double alpha, double dx = 0, double dy = 0,
                bool replicateEdges = false);

// Fills every pixel from a function of its centre in base units; the function
// returns straight (not premultiplied) RGBA in 0..1 and is composited OVER.
struct Rgba {
    double r, g, b, a;
};
void paintPixels(Canvas& c, const std::function<Rgba(double x, double y)>& fn);

}  // namespace assetgen
