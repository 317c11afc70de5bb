#include "engine/media/picture_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <new>

#include "engine/base/files.h"

namespace eng {

namespace {

std::uint8_t byteAt(std::string_view b, std::size_t i) { return static_cast<std::uint8_t>(b[i]); }
std::uint32_t be16(std::string_view b, std::size_t i) { return (std::uint32_t(byteAt(b, i)) << 8) | byteAt(b, i + 1); }
std::uint32_t be32(std::string_view b, std::size_t i) { return (be16(b, i) << 16) | be16(b, i + 2); }

// The bytes a zlib stream inflates to, counted up to `limit` (then it stops): a compressed text
// of a few kilobytes may inflate to megabytes. A stream that breaks counts what came out before.
std::uint64_t inflatedBytes(std::string_view in, std::uint64_t limit) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return limit;  // no memory to look: counted as the most
    std::array<Bytef, 16384> out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
    z.avail_in = static_cast<uInt>(in.size());
    std::uint64_t total = 0;
    int status = Z_OK;
    while (status == Z_OK && total < limit) {
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        status = inflate(&z, Z_NO_FLUSH);
        total += out.size() - z.avail_out;
        if (status == Z_BUF_ERROR || (status == Z_OK && z.avail_out == out.size())) break;  // no progress: input ends
    }
    inflateEnd(&z);
    return std::min(total, limit);
}

// What a decoder that keeps an ancillary chunk holds of it: its bytes, and for the compressed
// ones (zTXt, iTXt with its flag set, iCCP) its text or profile inflated.
std::uint64_t ancillaryWeight(std::string_view type, std::string_view data, std::uint64_t limit) {
    const std::uint64_t plain = 12 + data.size();
    const std::size_t name = data.find('\0');
    if (name == std::string_view::npos) return plain;
    std::size_t at = std::string_view::npos;
    if (type == "zTXt" || type == "iCCP") {
        at = name + 2;  // past the name's end and the method byte
    } else if (type == "iTXt" && name + 1 < data.size() && data[name + 1] != 0) {
        // Past the flag and method, then the language tag and the translated keyword.
        const std::size_t language = data.find('\0', name + 3);
        const std::size_t keyword = language == std::string_view::npos ? language : data.find('\0', language + 1);
        if (keyword != std::string_view::npos) at = keyword + 1;
    }
    if (at == std::string_view::npos || at > data.size()) return plain;
    return plain + inflatedBytes(data.substr(at), limit);
}

// The ancillary chunks from the first after the header chunk to the last before the file's end:
// what a decoder keeps of them, counted up to one past kMaxPngAncillaryBytes.
std::uint64_t pngAncillaryBytes(std::string_view b) {
    constexpr std::uint64_t over = kMaxPngAncillaryBytes + 1;
    std::uint64_t total = 0;
    for (std::size_t i = 33; i + 12 <= b.size() && total < over;) {
        const std::uint32_t length = be32(b, i);
        const std::string_view type = b.substr(i + 4, 4);
        if (length > b.size() - i - 12 || type == "IEND") break;  // a cut file fails in its decoder
        // Ancillary chunks have the case bit set in the first letter of their type.
        if (byteAt(type, 0) & 0x20) total += ancillaryWeight(type, b.substr(i + 8, length), over - total);
        i += 12 + std::size_t(length);
    }
    return std::min(total, over);
}

// The header chunk comes first in every PNG: its length (13), its type, then width and height.
PictureHeader pngHeader(std::string_view b) {
    PictureHeader h;
    if (b.size() < 24 || be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return h;
    h.format = PictureHeader::Format::Png;
    h.width = be32(b, 16);
    h.height = be32(b, 20);
    h.ancillaryBytes = pngAncillaryBytes(b);
    return h;
}

// Start-of-frame markers of every coding process; C4, C8 and CC share the range but are others.
bool startsFrame(std::uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// The scans from `i` on, each begun by its own marker: segments are stepped over by their length
// (an embedded thumbnail's markers are not the file's), the coded data after a scan's header byte
// by byte to the next marker, past stuffed zeros and restart markers. Stops one past the most
// allowed.
std::uint32_t countScans(std::string_view b, std::size_t i) {
    std::uint32_t scans = 0;
    while (scans <= kMaxJpegScans && i + 2 <= b.size()) {
        if (byteAt(b, i) != 0xFF) {  // coded data, or stray bytes, which decoders skip too
            i = b.find('\xff', i);
            if (i == std::string_view::npos) break;
            continue;
        }
        const std::uint8_t m = byteAt(b, i + 1);
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            i += 2;
            continue;
        }
        if (m == 0xD9 || i + 4 > b.size()) break;
        if (m == 0xDA) ++scans;
        i += 2 + be16(b, i + 2);
    }
    return scans;
}

// The segments before the first scan, walked to the frame header, which holds the size; then the
// rest of the file, for its scans.
PictureHeader jpegHeader(std::string_view b) {
    PictureHeader h;
    std::size_t i = 2;
    while (i + 4 <= b.size()) {
        if (byteAt(b, i) != 0xFF) return h;
        const std::uint8_t m = byteAt(b, i + 1);
        if (m == 0xFF) {  // fill byte before a marker
            ++i;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {  // markers without a segment
            i += 2;
            continue;
        }
        if (m == 0xD9 || m == 0xDA) return h;  // the image ends or a scan begins before any frame
        const std::uint32_t length = be16(b, i + 2);
        if (length < 2) return h;
        if (startsFrame(m)) {
            // Length, sample precision, then the number of lines and of samples per line.
            if (length < 7 || i + 9 > b.size()) return h;
            h.format = PictureHeader::Format::Jpeg;
            h.height = be16(b, i + 5);
            h.width = be16(b, i + 7);
            h.scans = countScans(b, i + 2 + length);
            return h;
        }
        i += 2 + length;
    }
    return h;
}

}  // namespace

PictureHeader readPictureHeader(std::string_view b) {
    if (b.size() >= 8 && b.substr(0, 8) == std::string_view("\x89PNG\r\n\x1a\n", 8)) return pngHeader(b);
    if (b.size() >= 2 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8) return jpegHeader(b);
    return {};
}

std::string pictureRefusal(const PictureHeader& h) {
    if (h.format == PictureHeader::Format::Unknown) return "is not a PNG or JPEG picture";
    const std::string size = std::to_string(h.width) + "x" + std::to_string(h.height) + " pixels";
    if (h.width == 0 || h.height == 0) return "declares an empty picture (" + size + ")";
    if (h.width > kMaxPictureSide || h.height > kMaxPictureSide || std::uint64_t(h.width) * h.height * 4 > kMaxPictureDecodedBytes)
        return "declares " + size + ", more than a picture may decode to (" + std::to_string(kMaxPictureSide) + " a side, " +
               std::to_string(kMaxPictureDecodedBytes >> 20) + " MB)";
    if (h.scans > kMaxJpegScans)
        return "holds more than " + std::to_string(kMaxJpegScans) + " scans, more than a picture is decoded from (a progressive one has about ten)";
    if (h.ancillaryBytes > kMaxPngAncillaryBytes)
        return "holds more than " + std::to_string(kMaxPngAncillaryBytes >> 20) +
               " MB of text and other chunks beside its pixels once inflated, more than a picture is decoded with";
    return {};
}

std::optional<PictureBytes> readPictureFile(const std::filesystem::path& path, std::string* why,
                                            const std::function<std::string(const PictureHeader&)>& admit) {
    FileRead file;
    try {
        file = readRegularFile(path, kMaxPictureFileBytes);
    } catch (const std::bad_alloc&) {
        *why = "ran out of memory while it was read";
        return std::nullopt;
    }
    if (file.status != FileRead::Status::Ok) {
        *why = refusalReason(file);
        return std::nullopt;
    }
    PictureBytes out;
    out.header = readPictureHeader(file.bytes);
    if (std::string refusal = pictureRefusal(out.header); !refusal.empty()) {
        *why = std::move(refusal);
        return std::nullopt;
    }
    if (admit)
        if (std::string refusal = admit(out.header); !refusal.empty()) {
            *why = std::move(refusal);
            return std::nullopt;
        }
    out.bytes = std::move(file.bytes);
    return out;
}

SDL_Surface* decodePicture(const PictureBytes& file, std::string* why) {
    // The format is the header's, so that no other decoder is ever tried on the bytes.
    SDL_RWops* rw = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    if (!rw) {
        *why = std::string("cannot be decoded: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = file.header.format == PictureHeader::Format::Png ? IMG_LoadPNG_RW(rw) : IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!s) *why = std::string("cannot be decoded: ") + IMG_GetError();
    return s;
}

SDL_Surface* loadPicture(const std::filesystem::path& path, std::string* why, const std::function<std::string(const PictureHeader&)>& admit) {
    const std::optional<PictureBytes> file = readPictureFile(path, why, admit);
    return file ? decodePicture(*file, why) : nullptr;
}

}  // namespace eng
