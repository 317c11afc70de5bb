#pragma once
// A JPEG decoded a row at a time, straight into opaque ARGB pixels, and reduced on the way where
// asked by the decoder's own scaling (its inverse transforms at a number of eighths of the size).
//
// A large background reduced to the screen's density then costs about what its decode costs,
// where decoding it whole and reducing it after cost twice that and held its full-size pixels
// beside the copy: the difference is what a scene change waits for when nothing asked ahead.
// A file cut short fails at the row where its data run out, where decoders would draw the rest
// grey; one of several scans (a progressive file) holds every coefficient of the picture while it
// is decoded, which the caller may weigh before anything is decoded.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/media/decoded_rows.h"

namespace eng {

class JpegRows : public DecodedRows {
public:
    // Asked, once the file's header is read, for the bytes the decoder will hold beside its rows
    // (0 for a file of one scan); why the file is not to be decoded, or empty to go on.
    using Reserve = std::function<std::string(std::size_t bytes)>;
    // The file's bytes must outlive the reader. `eighths` (1 to 8) is the size decoded at.
    JpegRows(std::string_view bytes, int eighths, const Reserve& reserve = {});
    ~JpegRows() override;
    JpegRows(const JpegRows&) = delete;
    JpegRows& operator=(const JpegRows&) = delete;

    // The file's own size (0 for a file that failed at once); width() and height() are the
    // rows'.
    int fileWidth() const { return fileWidth_; }
    int fileHeight() const { return fileHeight_; }
    // The fewest eighths of a file's size that are no smaller than `scale` of it.
    static int eighthsFor(double scale);

    // The library's state, opaque here.
    struct Decoder;

private:
    bool decodeRow(uint32_t* out, std::string& why) override;

    std::unique_ptr<Decoder> d_;
    int fileWidth_ = 0, fileHeight_ = 0;
};

}  // namespace eng
