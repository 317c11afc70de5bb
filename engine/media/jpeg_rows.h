#pragma once
// A JPEG decoded a row at a time, straight into opaque ARGB pixels, and reduced on the way where
// asked by the decoder's own scaling (its inverse transforms at a number of eighths of the size).
//
// A large background reduced to the screen's density then costs about what its decode costs,
// where decoding it whole and reducing it after cost twice that and held its full-size pixels
// beside the copy: the difference is what a scene change waits for when nothing asked ahead.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace eng {

class JpegRows {
public:
    // The file's bytes must outlive the reader. `eighths` (1 to 8) is the size decoded at.
    JpegRows(std::string_view bytes, int eighths);
    ~JpegRows();
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    // Empty while rows can be read; else why not, in words that follow the file's name.
    const std::string& failure() const { return failure_; }
    // The size of the rows decoded, and the file's own (0 for a file that failed at once).
    int width() const { return width_; }
    int height() const { return height_; }
    int fileWidth() const { return fileWidth_; }
    int fileHeight() const { return fileHeight_; }
    // Decodes the next row into `out` (width() pixels). False, with failure() set, for data the
    // decoder cannot go on with; a file cut short is not one: its missing rows come out grey, as
    // every JPEG decoder draws them.
    bool next(uint32_t* out);
    // Decodes the rows before `y` (dropped) and row `y` into `out`: rows are decoded in order only,
    // each once.
    bool row(int y, uint32_t* out);

    // The fewest eighths of a file's size that are no smaller than `scale` of it.
    static int eighthsFor(double scale);

    // The library's state, opaque here.
    struct Decoder;

private:
    std::unique_ptr<Decoder> d_;
    std::string failure_;
    int width_ = 0, height_ = 0, fileWidth_ = 0, fileHeight_ = 0, nextRow_ = 0;
};

}  // namespace eng
