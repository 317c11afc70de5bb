#pragma once
// Reading a picture of the install as any file from outside is read.
//
// The bytes go through the regular-file reader, so a named pipe, a device or a folder at a
// picture's name is refused at once instead of blocking a loader thread. The size the file
// declares is read from its header before anything is decoded: a few kilobytes of PNG can declare
// 30000 pixels a side, which the decoder would try to hold in gigabytes. Only the formats the
// game ships (PNG and JPEG) are decoded, since those are the ones whose header is checked.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace eng {

// Well above the largest picture shipped (under 1 MB).
inline constexpr std::size_t kMaxPictureFileBytes = 16u << 20;
// A picture is decoded only within these: its longer side, and its pixels at four bytes each.
inline constexpr std::uint32_t kMaxPictureSide = 16384;
inline constexpr std::uint64_t kMaxPictureDecodedBytes = 256ull << 20;
// A JPEG is decoded only of at most this many scans. Each scan is a pass over the whole picture:
// a progressive file has about ten, while one that repeats its last scan a thousand times keeps
// a loader decoding for minutes.
inline constexpr std::uint32_t kMaxJpegScans = 48;
// A PNG is decoded only where its ancillary chunks (text, colour profiles and other data beside
// its pixels, none of which the game draws) come to at most this once inflated: a decoder that
// keeps them holds them all, and 300 compressed text chunks of a 3 MB file inflate to 2 GB. The
// files shipped carry 18 bytes of them.
inline constexpr std::uint64_t kMaxPngAncillaryBytes = 1u << 20;

struct PictureHeader {
    enum class Format { Unknown, Png, Jpeg };
    Format format = Format::Unknown;
    std::uint32_t width = 0, height = 0;
    // A JPEG's scans, counted up to one past kMaxJpegScans.
    std::uint32_t scans = 0;
    // A PNG's ancillary chunks, inflated where compressed, counted up to past kMaxPngAncillaryBytes.
    std::uint64_t ancillaryBytes = 0;
};

// The format and size a picture file declares, from its first bytes. Unknown when the bytes
// are neither a PNG with its header chunk nor a JPEG with a frame header.
PictureHeader readPictureHeader(std::string_view bytes);

// Why a picture with this header is not decoded, in words that follow the file's name; empty
// when it may be.
std::string pictureRefusal(const PictureHeader& header);

// A picture file read whole, its header passed and admitted, not yet decoded.
struct PictureBytes {
    std::string bytes;
    PictureHeader header;
};

// The file at `path`, or nothing with the reason in `why`: it is not read, or is refused by its
// header or by `admit`, which is asked once the header passes and answers why not, or empty to
// go on.
std::optional<PictureBytes> readPictureFile(const std::filesystem::path& path, std::string* why,
                                            const std::function<std::string(const PictureHeader&)>& admit = {});

// The picture a file read so decodes to, or null with the reason in `why`. The caller frees it.
SDL_Surface* decodePicture(const PictureBytes& file, std::string* why);

// The decoded picture at `path`, or null with the reason in `why` (the file is not read, is
// refused by its header or by `admit`, which is asked once the header passes and answers why not,
// or empty to decode, or it cannot be decoded). The caller frees the surface.
SDL_Surface* loadPicture(const std::filesystem::path& path, std::string* why,
                         const std::function<std::string(const PictureHeader&)>& admit = {});

}  // namespace eng
