#pragma once
// A PNG decoded a row at a time by libpng, straight into ARGB pixels.
//
// Through SDL_image a large PNG was decoded whole into a surface of its own layout, then read
// again row by row into the game's pixels: the surface's pages cost as much as the decode, and a
// reduced picture held the file's full size beside its own. Read here are the layouts the game's
// files have, eight bits a channel, not interlaced, with or without alpha; any other is left to
// SDL_image (direct() is false), which reads every PNG. A file cut short or damaged in its data
// fails at the row it breaks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/decoded_rows.h"

namespace eng {

class PngRows : public DecodedRows {
public:
    // The file's bytes must outlive the reader.
    explicit PngRows(std::string_view bytes);
    ~PngRows() override;
    PngRows(const PngRows&) = delete;
    PngRows& operator=(const PngRows&) = delete;

    // Whether the rows are read here: a file of another layout is neither read nor refused.
    bool direct() const { return direct_; }
    // Every pixel opaque: the file has no alpha channel.
    bool opaque() const { return opaque_; }
    // The library's state, opaque here.
    struct Decoder;

private:
    bool decodeRow(uint32_t* out, std::string& why) override;
    std::string why() const;

    std::unique_ptr<Decoder> d_;
    bool direct_ = false, opaque_ = false;
};

}  // namespace eng
