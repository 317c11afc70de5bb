#pragma once
// What a picture decoder that gives its rows one at a time, in order, has in common: its size,
// why it stopped, and the rule that each row is asked for once, after the one before it (a
// scaler that skips rows asks for the next it needs; the rows between are decoded and dropped).
#include <cstdint>
#include <string>

namespace eng {

class DecodedRows {
public:
    virtual ~DecodedRows() = default;

    // Empty while rows can be read; else why not, in words that follow the file's name.
    const std::string& failure() const { return failure_; }
    // The size of the rows given.
    int width() const { return width_; }
    int height() const { return height_; }
    // Decodes the next row into `out` (width() straight ARGB pixels). False, with failure() set,
    // for a file that cannot be read on.
    bool next(uint32_t* out);
    // Decodes the rows before `y` (dropped) and row `y` into `out`.
    bool row(int y, uint32_t* out);

protected:
    // The decoder's next row into `out`; false with `why` set.
    virtual bool decodeRow(uint32_t* out, std::string& why) = 0;

    std::string failure_;
    int width_ = 0, height_ = 0;

private:
    int nextRow_ = 0;
};

}  // namespace eng
