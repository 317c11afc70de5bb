#pragma once
// Small picture and sound files that declare more than they hold: a header of any size over a
// body of a few bytes, so that a test of what a size would cost never has to pay it on disk.
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace mediatest {

inline void putBe(std::string& s, std::uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline void putLe(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

inline std::uint32_t crc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char b : bytes) {
        c ^= b;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

inline std::string pngChunk(const std::string& type, const std::string& data) {
    std::string c;
    putBe(c, static_cast<std::uint32_t>(data.size()), 4);
    c += type + data;
    putBe(c, crc32(type + data), 4);
    return c;
}

// A well-formed PNG that declares `w` x `h` pixels of 8-bit samples (colour type 6: RGBA, 0:
// grey) over an empty compressed stream: any decoder that trusts the header sets out to hold the
// whole picture before it finds the rows missing.
inline std::string pngDeclaring(std::uint32_t w, std::uint32_t h, int colourType = 6) {
    std::string ihdr;
    putBe(ihdr, w, 4);
    putBe(ihdr, h, 4);
    ihdr += std::string{8, static_cast<char>(colourType), 0, 0, 0};
    // A zlib stream of one empty stored block; its checksum is that of no bytes.
    const std::string idat("\x78\x01\x01\x00\x00\xff\xff\x00\x00\x00\x01", 11);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("IDAT", idat) + pngChunk("IEND", "");
}

// `data` compressed as a PNG's zlib streams are.
inline std::string zlibOf(const std::string& data) {
    uLongf n = compressBound(static_cast<uLong>(data.size()));
    std::string out(n, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9) != Z_OK) return {};
    out.resize(n);
    return out;
}

// A compressed text chunk whose text is `inflated` bytes of one letter: a few bytes in the file
// for every thousand a decoder keeps.
inline std::string zTxtChunk(const std::string& keyword, std::size_t inflated) {
    return pngChunk("zTXt", keyword + std::string(2, '\0') + zlibOf(std::string(inflated, 'A')));
}

// The PNG `png` with `chunks` (whole chunks, as pngChunk makes them) put right after its header
// chunk, where text and profiles usually stand.
inline std::string pngWithChunks(const std::string& png, const std::string& chunks) { return png.substr(0, 33) + chunks + png.substr(33); }

// The start of a baseline JPEG up to its frame header, declaring `w` x `h` pixels of three
// components; an application segment comes first, as in most files.
inline std::string jpegDeclaring(std::uint32_t w, std::uint32_t h) {
    std::string j("\xff\xd8", 2);
    j += std::string("\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    j += std::string("\xff\xc0\x00\x11\x08", 5);
    putBe(j, h, 2);
    putBe(j, w, 2);
    j += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
    j += std::string("\xff\xd9", 2);
    return j;
}

// Entropy-coded bits, most significant first, a 0xFF byte followed by a stuffed zero, the last
// byte filled up with ones.
class JpegBits {
public:
    void put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            byte_ = static_cast<std::uint8_t>((byte_ << 1) | ((value >> i) & 1u));
            if (++count_ == 8) flush();
        }
    }
    std::string done() {
        while (count_) put(1, 1);
        return std::move(out_);
    }

private:
    void flush() {
        out_ += static_cast<char>(byte_);
        if (byte_ == 0xff) out_ += '\0';
        byte_ = 0;
        count_ = 0;
    }
    std::string out_;
    std::uint8_t byte_ = 0;
    int count_ = 0;
};

// A greyscale progressive JPEG of `w` x `h` pixels (multiples of 8), every pixel mid-grey: its
// first scan codes every block's DC value, and then `acScans` scans each code all 63 AC values of
// every block as zero, in runs of end-of-band. A decoder makes a pass over the whole picture for
// each scan, so a few bytes a scan cost it milliseconds.
inline std::string progressiveJpeg(std::uint32_t w, std::uint32_t h, std::uint32_t acScans) {
    std::string j("\xff\xd8", 2);
    j += std::string("\xff\xdb\x00\x43\x00", 5) + std::string(64, '\x01');  // quantisation: all ones
    j += std::string("\xff\xc2\x00\x0b\x08", 5);                             // progressive frame
    putBe(j, h, 2);
    putBe(j, w, 2);
    j += std::string("\x01\x01\x11\x00", 4);
    // DC table: one code ("0") for a difference of nothing.
    j += std::string("\xff\xc4\x00\x14\x00\x01", 6) + std::string(15, '\0') + std::string(1, '\0');
    // AC table: sixteen codes of four bits; the first fifteen are the end-of-band runs of 2^r blocks
    // and r more bits, r from 0 to 14.
    j += std::string("\xff\xc4\x00\x22\x10", 5) + std::string(3, '\0') + std::string(1, '\x0f') + std::string(12, '\0');
    for (int r = 0; r < 15; ++r) j += static_cast<char>(r << 4);
    auto scan = [&](char from, char to) {
        j += std::string("\xff\xda\x00\x08\x01\x01\x00", 7);
        j += from;
        j += to;
        j += '\0';
    };
    const std::uint32_t blocks = (w / 8) * (h / 8);
    scan(0, 0);
    JpegBits dc;
    for (std::uint32_t b = 0; b < blocks; ++b) dc.put(0, 1);
    j += dc.done();
    JpegBits runs;
    for (std::uint32_t left = blocks; left > 0;) {
        int r = 14;
        while (r > 0 && (1u << r) > left) --r;
        const std::uint32_t run = std::min(left, (2u << r) - 1);
        runs.put(static_cast<std::uint32_t>(r), 4);
        runs.put(run - (1u << r), r);
        left -= run;
    }
    const std::string ac = runs.done();
    for (std::uint32_t s = 0; s < acScans; ++s) {
        scan(1, 63);
        j += ac;
    }
    return j + std::string("\xff\xd9", 2);
}

// The start of a progressive JPEG of three components declaring `w` x `h` pixels: its tables,
// its frame, and a first scan whose data stop after a few hundred bytes, then the end marker. A
// decoder holds the whole picture's coefficients (384 bytes a block of 8 x 8 pixels) before it
// reads the first of them.
inline std::string progressiveJpegDeclaring(std::uint32_t w, std::uint32_t h) {
    std::string j("\xff\xd8", 2);
    j += std::string("\xff\xdb\x00\x43\x00", 5) + std::string(64, '\x01');
    j += std::string("\xff\xc2\x00\x11\x08", 5);
    putBe(j, h, 2);
    putBe(j, w, 2);
    j += std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    j += std::string("\xff\xc4\x00\x14\x00\x01", 6) + std::string(16, '\0');
    j += std::string("\xff\xda\x00\x0c\x03\x01\x00\x02\x00\x03\x00\x00\x00\x00", 14);
    return j + std::string(400, '\0') + std::string("\xff\xd9", 2);
}

// A WAV's format chunk for PCM samples of `bits` at `rate`.
inline std::string waveFormat(std::uint32_t rate, std::uint32_t channels, std::uint32_t bits) {
    std::string f = "fmt ";
    putLe(f, 16, 4);
    putLe(f, 1, 2);
    putLe(f, channels, 2);
    putLe(f, rate, 4);
    putLe(f, rate * channels * bits / 8, 4);
    putLe(f, channels * bits / 8, 2);
    putLe(f, bits, 2);
    return f;
}

// A PCM WAV of `frames` silent frames that declares `rate` samples a second.
inline std::string waveDeclaring(std::uint32_t rate, std::uint32_t frames, std::uint32_t channels = 1, std::uint32_t bits = 16) {
    const std::uint32_t data = frames * channels * bits / 8;
    std::string w = "RIFF";
    putLe(w, 36 + data, 4);
    w += "WAVE" + waveFormat(rate, channels, bits);
    w += "data";
    putLe(w, data, 4);
    w += std::string(data, '\0');
    return w;
}

// `bytes` of silence in a WAV of two format chunks: the first declares `rate` samples a second of
// `channels`, the second CD stereo, which the same bytes fill for a far shorter time.
inline std::string waveOfTwoFormats(std::uint32_t rate, std::uint32_t channels, std::uint32_t bytes) {
    const std::string cd = waveDeclaring(44100, bytes / 4, 2);
    std::string w = "RIFF";
    putLe(w, static_cast<std::uint32_t>(cd.size() - 8 + 24), 4);
    return w + "WAVE" + waveFormat(rate, channels, 16) + cd.substr(12);
}

// A TrueType font (its bytes) with its em declared `units` wide: every glyph, outlined in the
// units of the em it was drawn for, comes out that many times larger. The font engine reads the
// table whole without checking its checksum, so the table is left as it is otherwise.
inline std::string fontWithEm(std::string font, std::uint16_t units) {
    auto be = [&](std::size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(font[at + static_cast<std::size_t>(i)]);
        return v;
    };
    const std::uint32_t tables = font.size() >= 12 ? be(4, 2) : 0;
    for (std::uint32_t t = 0; t < tables && 12 + 16 * (t + 1) <= font.size(); ++t) {
        const std::size_t record = 12 + 16 * t;
        if (font.compare(record, 4, "head") != 0) continue;
        // unitsPerEm, 18 bytes into the table.
        const std::size_t at = be(record + 8, 4) + 18;
        if (at + 2 > font.size()) break;
        font[at] = static_cast<char>(units >> 8);
        font[at + 1] = static_cast<char>(units & 0xff);
        return font;
    }
    return {};
}

// A TrueType font (its bytes) whose every outline is drawn `factor` times larger, its em, line
// and advances kept: each glyph's points, and a composite's offsets, scaled in units of the em
// (held within 16383 units of the origin, so that every delta between points still fits its
// field), its instructions dropped. `box`: its `head` table's box of every glyph scaled too, or
// left as the font declared it. `only`: the one glyph scaled, by its index, the others as they
// were (glyph 0 is the one drawn for a letter the font lacks). Empty for a font without TrueType
// outlines.
inline std::string fontScaled(const std::string& font, int factor, bool box, int only = -1) {
    auto be = [&](std::size_t at, int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(font[at + static_cast<std::size_t>(i)]);
        return v;
    };
    auto s16 = [&](std::size_t at) { return static_cast<std::int16_t>(be(at, 2)); };
    int glyphFactor = factor;
    auto scaled = [&](int v) { return std::clamp(v * glyphFactor, -16383, 16383); };
    auto putS16 = [](std::string& out, int v) { putBe(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)), 2); };
    if (font.size() < 12) return {};
    struct Table {
        std::string tag, bytes;
        std::size_t at;  // where it lies in `font`
    };
    std::vector<Table> tables;
    for (std::uint32_t t = 0; t < be(4, 2); ++t) {
        const std::size_t record = 12 + 16 * t;
        tables.push_back({font.substr(record, 4), font.substr(be(record + 8, 4), be(record + 12, 4)), be(record + 8, 4)});
    }
    auto find = [&](const char* tag) -> Table* {
        for (Table& t : tables)
            if (t.tag == tag) return &t;
        return nullptr;
    };
    Table *headTable = find("head"), *locaTable = find("loca"), *glyfTable = find("glyf"), *maxp = find("maxp");
    if (!headTable || !locaTable || !glyfTable || !maxp) return {};
    std::string *head = &headTable->bytes, *loca = &locaTable->bytes, *glyf = &glyfTable->bytes;
    const std::size_t glyfAt = glyfTable->at, locaAt = locaTable->at;
    const bool longLoca = be(headTable->at + 50, 2) == 1;
    const std::uint32_t glyphs = be(maxp->at + 4, 2);
    auto offset = [&](std::uint32_t g) { return longLoca ? be(locaAt + 4 * g, 4) : 2 * be(locaAt + 2 * g, 2); };
    std::string outGlyf, outLoca;
    for (std::uint32_t g = 0; g < glyphs; ++g) {
        putBe(outLoca, static_cast<std::uint32_t>(outGlyf.size()), 4);
        glyphFactor = only < 0 || static_cast<std::uint32_t>(only) == g ? factor : 1;
        std::size_t at = glyfAt + offset(g);
        if (offset(g + 1) <= offset(g)) continue;
        const int contours = s16(at);
        std::string out;
        putS16(out, contours);
        for (int k = 0; k < 4; ++k) putS16(out, scaled(s16(at + 2 + 2 * k)));
        at += 10;
        if (contours >= 0) {
            const std::size_t endsAt = at;
            const std::uint32_t points = contours ? be(endsAt + 2 * (contours - 1), 2) + 1 : 0;
            out += font.substr(endsAt, 2 * static_cast<std::size_t>(contours));
            at += 2 * static_cast<std::size_t>(contours);
            at += 2 + be(at, 2);
            putS16(out, 0);
            std::vector<std::uint8_t> flags;
            while (flags.size() < points) {
                const std::uint8_t f = static_cast<std::uint8_t>(font[at++]);
                std::uint32_t repeat = (f & 8) ? static_cast<std::uint8_t>(font[at++]) : 0;
                for (std::uint32_t r = 0; r <= repeat; ++r) flags.push_back(f);
            }
            std::vector<int> xs, ys;
            for (int axis = 0; axis < 2; ++axis) {
                const int shortBit = axis ? 4 : 2, sameBit = axis ? 32 : 16;
                int v = 0;
                for (std::uint8_t f : flags) {
                    if (f & shortBit) v += (f & sameBit) ? static_cast<std::uint8_t>(font[at]) : -static_cast<std::uint8_t>(font[at]), at += 1;
                    else if (!(f & sameBit)) v += s16(at), at += 2;
                    (axis ? ys : xs).push_back(v);
                }
            }
            for (std::uint8_t f : flags) out += static_cast<char>(f & 0x41);  // on the curve, overlapping: every delta 16 bits
            for (const std::vector<int>* axis : {&xs, &ys}) {
                int last = 0;
                for (int v : *axis) {
                    putS16(out, scaled(v) - last);
                    last = scaled(v);
                }
            }
        } else {
            for (bool more = true; more;) {
                std::uint32_t f = be(at, 2);
                const std::uint32_t index = be(at + 2, 2);
                at += 4;
                const bool words = f & 1, xy = f & 2;
                int a = words ? s16(at) : static_cast<std::int8_t>(font[at]);
                int b = words ? s16(at + 2) : static_cast<std::int8_t>(font[at + 1]);
                at += words ? 4 : 2;
                more = f & 0x20;
                f = (f | 1) & ~0x100u;
                putBe(out, f, 2);
                putBe(out, index, 2);
                putS16(out, xy ? scaled(a) : a);
                putS16(out, xy ? scaled(b) : b);
                const std::size_t transform = (f & 8) ? 2 : (f & 0x40) ? 4 : (f & 0x80) ? 8 : 0;
                out += font.substr(at, transform);
                at += transform;
            }
        }
        while (out.size() % 4) out += '\0';
        outGlyf += out;
    }
    putBe(outLoca, static_cast<std::uint32_t>(outGlyf.size()), 4);
    *glyf = outGlyf;
    *loca = outLoca;
    (*head)[50] = 0;
    (*head)[51] = 1;  // long offsets
    glyphFactor = factor;
    if (box)
        for (int k = 0; k < 4; ++k) {
            std::string v;
            putS16(v, scaled(static_cast<std::int16_t>((static_cast<unsigned char>((*head)[36 + 2 * k]) << 8) | static_cast<unsigned char>((*head)[37 + 2 * k]))));
            head->replace(36 + 2 * static_cast<std::size_t>(k), 2, v);
        }
    std::string out = font.substr(0, 12);
    std::size_t at = 12 + 16 * tables.size();
    std::string body;
    for (const Table& t : tables) {
        out += t.tag;
        putBe(out, 0, 4);
        putBe(out, static_cast<std::uint32_t>(at + body.size()), 4);
        putBe(out, static_cast<std::uint32_t>(t.bytes.size()), 4);
        body += t.bytes;
        while (body.size() % 4) body += '\0';
    }
    return out + body;
}

}  // namespace mediatest
