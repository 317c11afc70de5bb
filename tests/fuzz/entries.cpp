#include "fuzz/entries.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>

#include "app/consent_gate.h"
#include "app/records.h"
#include "engine/base/files.h"
#include "engine/base/script.h"
#include "engine/document/document_view.h"
#include "engine/media/font_file.h"
#include "engine/media/jpeg_rows.h"
#include "engine/media/picture_file.h"
#include "engine/media/png_rows.h"
#include "engine/media/sound_file.h"
#include "engine/media/wave_mix.h"
#include "engine/media/resources.h"
#include "engine/render/scene_list.h"
#include "engine/platform/engine.h"
#include "engine/platform/testing.h"
#include "level/layout.h"
#include "support/save_record.h"

namespace tarnvik::fuzz {

namespace {

namespace fs = std::filesystem;

// One headless engine for the whole process (inputs come by the thousand), on its own data folder,
// and one document view that each document is loaded into.
struct World {
    eng::TempDir data;
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<eng::DocumentView> view;
    World() {
        eng::EngineConfig cfg;
        cfg.headless = true;
        cfg.pixelWidth = 64;
        cfg.pixelHeight = 36;
        cfg.dataDir = data.path();
        cfg.echoConsole = false;
        engine = std::make_unique<eng::Engine>(cfg);
        view = eng::DocumentView::empty(eng::Rect{0, 0, 320, 200}, eng::DocumentStyle{});
    }
};

World& world() {
    static World w;
    return w;
}

// The data folder emptied, then `input` written as `file` in it.
fs::path fresh(const std::string& file, std::string_view input) {
    World& w = world();
    w.engine->console().clear();
    for (auto& e : fs::directory_iterator(w.data.path())) fs::remove_all(e.path());
    const fs::path p = w.data.path() / file;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
    return p;
}

// An unreadable file moved aside must hold every byte it held.
std::string keptAside(const std::string& file, std::string_view input) {
    const eng::TempDir& data = world().data;
    for (const auto& name : data.files())
        if (name.rfind(file + ".bad-", 0) == 0 && data.read(name) != input) return name + " lost bytes of the file it keeps";
    return "";
}

// One line of bounded length without control characters: what a refusal puts on the console.
std::string oneTameLine(const std::string& line) {
    if (line.size() > 400) return "a line of " + std::to_string(line.size()) + " bytes";
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20) return "a control character in a line: " + eng::echoed(line);
    return "";
}

// Every console line bounded and on one line, whatever the file held.
std::string consoleTame() {
    for (const auto& l : world().engine->console().lines())
        if (auto p = oneTameLine(l); !p.empty()) return "on the console, " + p;
    return "";
}

// Counts the keys of the top-level object from the parser's events, building nothing, so that
// its time stays linear in the input (the parser's callback form is not: an input of many small
// objects would make the check, not the code under test, the slow part).
struct TopLevelKeyCounter {
    using json = nlohmann::json;
    std::map<std::string, int> counts;
    int depth = 0;
    bool null() { return true; }
    bool boolean(bool) { return true; }
    bool number_integer(json::number_integer_t) { return true; }
    bool number_unsigned(json::number_unsigned_t) { return true; }
    bool number_float(json::number_float_t, const json::string_t&) { return true; }
    bool string(json::string_t&) { return true; }
    bool binary(json::binary_t&) { return true; }
    bool start_object(std::size_t) { return nest(1); }
    bool start_array(std::size_t) { return nest(1); }
    bool end_object() { return nest(-1); }
    bool end_array() { return nest(-1); }
    bool nest(int by) {
        depth += by;
        return true;
    }
    bool key(json::string_t& k) {
        if (depth == 1) ++counts[k];
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }
};

// How often each key of the input's top-level object occurs, read apart from the game's own
// parsing: empty when the input is no JSON object.
std::map<std::string, int> topLevelKeys(std::string_view input) {
    TopLevelKeyCounter counter;
    if (!nlohmann::json::sax_parse(input, &counter)) return {};
    return std::move(counter.counts);
}

bool holdsNul(std::string_view input) { return input.find('\0') != std::string_view::npos; }

// With no file kept aside, every value the file held for a field of the record is what was written.
std::string nothingLostUnkept(std::string_view input, const nlohmann::json& written) {
    const std::string& file = kSaveFile;
    for (const auto& name : world().data.files())
        if (name.rfind(file + ".bad-", 0) == 0) return "";
    if (holdsNul(input)) return "a file with a NUL byte was merged without being kept";
    const auto loaded = nlohmann::json::parse(input, nullptr, false);
    if (!loaded.is_object()) return "";
    const auto keys = topLevelKeys(input);
    for (auto it = written.begin(); it != written.end(); ++it) {
        auto held = loaded.find(it.key());
        if (held == loaded.end()) continue;
        if (auto k = keys.find(it.key()); k != keys.end() && k->second > 1) return it.key() + " was given twice and the file not kept";
        if (!it->is_array()) {
            if (*held != *it) return it.key() + " was dropped and the file not kept";
            continue;
        }
        if (!held->is_array()) return it.key() + " was dropped and the file not kept";
        for (size_t k = 0; k < held->size() && k < it->size(); ++k)
            if ((*held)[k] != (*it)[k]) return it.key() + " entry " + std::to_string(k + 1) + " was dropped and the file not kept";
    }
    return "";
}

std::string saveMerge(std::string_view input) {
    fresh(kSaveFile, input);
    setSaveDefaults();
    loadAndMergeSave();
    if (auto p = keptAside(kSaveFile, input); !p.empty()) return p;
    if (eng::engine().store().blocked(kSaveFile)) return "the store gave up on a file in a writable folder";
    const fs::path saved = world().data.path() / kSaveFile;
    if (!fs::is_regular_file(saved)) return "no save file after the merge";
    auto back = nlohmann::json::parse(world().data.read(kSaveFile), nullptr, false);
    if (back.is_discarded()) return "the written save does not parse";
    if (auto p = test::saveRecordProblem(back); !p.empty()) return "written save: " + p;
    if (back != dane().toJson()) return "the written save differs from the record in memory";
    if (auto p = nothingLostUnkept(input, back); !p.empty()) return p;
    return consoleTame();
}

std::string settingsDecision(std::string_view input) {
    fresh(kSettingsFile, input);
    clearSettings();
    const bool accepted = termsAccepted();
    if (auto p = keptAside(kSettingsFile, input); !p.empty()) return p;
    const auto& s = ustawienia();
    for (auto it = s.begin(); it != s.end(); ++it)
        if (it.key() != "pierwsze_uruchomienie" && it.key() != "zaakceptowano_regulamin" && it.key() != "regulamin_wersja")
            return "the settings record took the member " + eng::echoed(it.key());
    if (accepted && (s.value("regulamin_wersja", nlohmann::json()) != kTermsVersion || s.value("zaakceptowano_regulamin", nlohmann::json()) != true))
        return "the gate passed without version \"4\" accepted";
    if (accepted) {
        const auto keys = topLevelKeys(input);
        if (holdsNul(input)) return "the gate passed on a file with a NUL byte";
        for (const char* key : {"zaakceptowano_regulamin", "regulamin_wersja"})
            if (auto k = keys.find(key); k == keys.end() || k->second != 1) return std::string("the gate passed on ") + key + " not given once";
    }
    return consoleTame();
}

std::string layoutLoader(std::string_view input) {
    const fs::path p = fresh("levels/fuzz.json", input);
    const LayoutResult r = loadLayoutFile(p, "levels/fuzz.json");
    if (r.layout.has_value() == !r.error.empty()) return "a layout and an error, or neither";
    if (r.layout && holdsNul(input)) return "a layout passed with a NUL byte in its file";
    if (!r.layout) {
        if (r.error.rfind("levels/fuzz.json: ", 0) != 0) return "the error line does not name the file: " + eng::echoed(r.error);
        return oneTameLine(r.error);
    }
    const LevelLayout& l = *r.layout;
    const size_t n = static_cast<size_t>(l.rows * l.cols);
    if (l.rows < 2 || l.cols < l.rows || l.cols > 8 || l.tiles.size() != n || l.accepted.size() != n) return "a board of the wrong shape passed";
    auto near = [](double v) { return std::isfinite(v) && std::abs(v) <= 10000; };
    if (!near(l.feedDx) || !near(l.feedDy) || !near(l.outletDx) || !near(l.outletDy)) return "a run offset out of range passed";
    auto piecesNear = [&](const std::vector<NetworkPiece>& ps) {
        return std::all_of(ps.begin(), ps.end(), [&](const NetworkPiece& q) { return near(q.x) && near(q.y) && isNetworkPieceName(q.piece); });
    };
    for (const auto& c : l.networkChanges)
        if (!piecesNear(c.insert) || c.position < 0 || c.position + c.remove > standardRunLength(c.run)) return "a network change out of range passed";
    for (const auto& e : l.extraRuns)
        if (!near(e.dx) || !near(e.dy) || !piecesNear(e.pieces)) return "an extra run out of range passed";
    return "";
}

std::string documentView(std::string_view input) {
    const fs::path p = fresh("document.html", input);
    eng::DocumentView& v = *world().view;
    std::string error;
    if (!v.load(p.string(), &error)) {
        if (input.size() <= eng::kMaxFileBytes) return "a readable document was refused: " + error;
        return v.unavailable() ? "" : "an oversized document was refused without saying so in the view";
    }
    double lastY = 0;
    for (const auto& line : v.layout().lines) {
        if (!std::isfinite(line.y) || !std::isfinite(line.height) || line.height < 0 || line.y < lastY) return "lines out of order";
        lastY = line.y;
        for (const auto& run : line.runs)
            if (!std::isfinite(run.x) || !std::isfinite(run.width) || run.width < 0) return "a run at no place";
    }
    if (!std::isfinite(v.contentHeight()) || v.maxScroll() < 0) return "content of no height";
    return "";
}

std::string scriptParser(std::string_view input) {
    std::string error;
    const auto commands = eng::parseScript(std::string(input), &error);
    if (commands.has_value() == !error.empty()) return "commands and an error, or neither";
    if (!commands) return error.rfind("script line ", 0) == 0 ? "" : "the error does not name its line";
    for (const auto& c : *commands) {
        for (double v : c.v)
            if (!std::isfinite(v)) return "a command with a value that is not finite";
        if ((c.kind == eng::ScriptCommand::Kind::Wait && c.v[0] < 0) || (c.kind == eng::ScriptCommand::Kind::Drag && c.v[4] < 0))
            return "a negative time passed";
    }
    return "";
}

// A picture file's first look, as the picture store takes it before any decoder: its format and
// size, a JPEG's scans walked and counted, a PNG's chunks beside its pixels walked and weighed
// inflated. What it gives holds together with the bytes and with what it gives of their first
// half: a walk can only find less in less.
std::string pictureHeader(std::string_view input) {
    using Format = eng::PictureHeader::Format;
    const eng::PictureHeader h = eng::readPictureHeader(input);
    const std::string refusal = eng::pictureRefusal(h);
    if (refusal.size() > 200 || refusal.find_first_of("\n\r") != std::string::npos) return "a refusal that is not one short line";
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(input[at + i]);
        return v;
    };
    switch (h.format) {
        case Format::Unknown:
            if (h.width || h.height || h.scans || h.ancillaryBytes) return "a file of no known format with a size";
            if (refusal != "is not a PNG or JPEG picture") return "a file of no known format not refused as such";
            return "";
        case Format::Png:
            if (input.size() < 24 || input.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8) || input.substr(12, 4) != "IHDR")
                return "a PNG without its signature and header chunk";
            if (h.width != be32(16) || h.height != be32(20)) return "a PNG of another size than its header chunk's";
            if (h.scans) return "a PNG with scans";
            if (h.ancillaryBytes > eng::kMaxPngAncillaryBytes + 1) return "a PNG's chunks counted past one over their budget";
            break;
        case Format::Jpeg:
            if (input.size() < 2 || static_cast<unsigned char>(input[0]) != 0xff || static_cast<unsigned char>(input[1]) != 0xd8)
                return "a JPEG without its start marker";
            if (h.scans > eng::kMaxJpegScans + 1) return "a JPEG's scans counted past one over the most";
            if (h.ancillaryBytes) return "a JPEG with PNG chunks";
            break;
    }
    const bool within = h.width > 0 && h.height > 0 && h.width <= eng::kMaxPictureSide && h.height <= eng::kMaxPictureSide &&
                        uint64_t(h.width) * h.height * 4 <= eng::kMaxPictureDecodedBytes && h.scans <= eng::kMaxJpegScans &&
                        h.ancillaryBytes <= eng::kMaxPngAncillaryBytes;
    if (within != refusal.empty()) return within ? "a picture within every limit refused" : "a picture past a limit let through";
    const eng::PictureHeader half = eng::readPictureHeader(input.substr(0, input.size() / 2));
    if (half.format == h.format && (half.scans > h.scans || half.ancillaryBytes > h.ancillaryBytes))
        return "more found in the first half of a file than in all of it";
    return "";
}

// A JPEG as the picture store meets one: its header checked first, then its rows decoded at full
// size and at the six eighths a 1920x1080 screen takes of a file at four pixels a unit.
std::string jpegRows(std::string_view input) {
    const eng::PictureHeader h = eng::readPictureHeader(input);
    if (h.format != eng::PictureHeader::Format::Jpeg || !eng::pictureRefusal(h).empty()) return "";
    // Within the game's limits a file may declare 256 MB of pixels; a decode of that size takes
    // seconds, which would only slow the search down.
    if (uint64_t(h.width) * h.height > (4u << 20)) return "";
    for (int eighths : {8, 6}) {
        eng::JpegRows j(input, eighths);
        if (!j.failure().empty()) {
            if (j.width() != 0 || j.height() != 0) return "a refused file with a size";
            continue;
        }
        // A file whose decoder reads another frame than the header reader did is refused.
        if (j.fileWidth() != int(h.width) || j.fileHeight() != int(h.height)) continue;
        if (j.width() != int((h.width * eighths + 7) / 8) || j.height() != int((h.height * eighths + 7) / 8))
            return "rows of another size than the eighths asked for";
        std::vector<uint32_t> row(static_cast<size_t>(j.width()) + 1, 0x12345678u);
        for (int y = 0; y < j.height(); ++y) {
            if (!j.next(row.data())) {
                if (j.failure().empty()) return "a row failed without a reason";
                break;
            }
            if (row.back() != 0x12345678u) return "a row written past its width";
            for (int x = 0; x < j.width(); ++x)
                if ((row[x] >> 24) != 0xff) return "a pixel that is not opaque";
        }
    }
    return "";
}

// A PNG as the picture store meets one: its header checked first, then, for the layouts read a
// row at a time, every row.
std::string pngRows(std::string_view input) {
    const eng::PictureHeader h = eng::readPictureHeader(input);
    if (h.format != eng::PictureHeader::Format::Png || !eng::pictureRefusal(h).empty()) return "";
    if (uint64_t(h.width) * h.height > (4u << 20)) return "";  // as for JPEG: time, not a finding
    eng::PngRows p(input);
    if (!p.direct()) return p.width() == 0 && p.height() == 0 ? "" : "a file left to SDL_image with a size";
    if (!p.failure().empty()) return "a file read here that failed before its rows";
    // libpng reads the same header chunk as the header reader.
    if (p.width() != int(h.width) || p.height() != int(h.height)) return "rows of another size than the header declares";
    std::vector<uint32_t> row(static_cast<size_t>(p.width()) + 1, 0x12345678u);
    for (int y = 0; y < p.height(); ++y) {
        if (!p.next(row.data())) return p.failure().rfind("cannot be decoded: ", 0) == 0 ? "" : "a row failed without its reason";
        if (row.back() != 0x12345678u) return "a row written past its width";
        if (p.opaque())
            for (int x = 0; x < p.width(); ++x)
                if ((row[x] >> 24) != 0xff) return "a pixel of a file without alpha that is not opaque";
    }
    return "";
}

// A WAV as the sounds meet one: its header weighed first, then, when it passes, decoded and
// converted to the mixer's format (at a low rate, so that each input takes little time) into the
// size weighed, which the budget of the sounds held counts: the sound decoded fills it.
std::string waveHeader(std::string_view input) {
    const eng::WaveHeader h = eng::readWaveHeader(input);
    const eng::MixFormat out{11025, 2, 2};
    const std::string why = eng::soundRefusal(h, out);
    if (!oneTameLine(why).empty()) return "a refusal that is no short line";
    if (h.ok && (h.dataBytes > h.declaredBytes || h.dataBytes > input.size())) return "more samples than the file holds";
    if (!why.empty()) return "";
    const std::uint64_t weighed = eng::mixedBytes(h, out);
    const std::uint64_t decoding = eng::decodingBytes(h, input.size(), out);
    if (decoding < input.size() + weighed) return "decoding weighed at less than its file and sound";
    // Past the budget of the sounds held, the game never decodes it; within it, but seconds to
    // convert: time, not a finding.
    if (decoding > eng::kMaxHeldSoundBytes || weighed > (8u << 20)) return "";
    std::string file(input), error;
    const eng::MixedSamples m = eng::mixWave(file, out, weighed, &error);
    if (!m.data) return error.empty() || !oneTameLine(error).empty() ? "a decode that failed without a short reason" : "";
    SDL_free(m.data);
    if (m.bytes % 4 != 0) return "a part of a frame";
    if (m.bytes > weighed) return "decoded to more than was weighed";
    // Samples that lie as they are read come out whole, the converter's last part of a frame at
    // the input's rate aside.
    const std::uint64_t slack = (std::uint64_t(out.rate) + h.rate - 1) / h.rate * 4 + 4;
    if ((h.formatTag == 1 || h.formatTag == 3) && m.bytes + slack < weighed)
        return "decoded to less than was weighed: " + std::to_string(m.bytes) + " of " + std::to_string(weighed);
    return "";
}

// A font file's bytes as the game meets them: its table directory and its head table's box
// checked first, then the face opened from what passed, its line and glyphs measured.
std::string fontDirectory(std::string_view input) {
    world();  // the font engine started
    const std::string directory = eng::fontDirectoryRefusal(input);
    const std::string box = directory.empty() ? eng::fontBoxRefusal(input) : "";
    if (!oneTameLine(directory).empty() || !oneTameLine(box).empty()) return "a refusal that is no short line";
    std::string why;
    const auto font = eng::FontFile::fromBytes("fuzz.ttf", std::string(input), &why);
    if (!font) return why.empty() || !oneTameLine(why).empty() ? "a font refused without a short reason" : "";
    if (!directory.empty() || !box.empty()) return "a font taken that its checks refused";
    TTF_Font* face = font->open(16);
    if (!face) return "a font taken that opens at no size";
    const int line = TTF_FontHeight(face);
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    const bool measured = TTF_GlyphMetrics32(face, 'W', &minX, &maxX, &minY, &maxY, &advance) == 0;
    TTF_CloseFont(face);
    if (line > eng::kMaxLinePerSize * 16) return "a font taken whose line passes its bound";
    for (int v : {minX, maxX, minY, maxY})
        if (measured && std::abs(v) > eng::kMaxGlyphReachPerEm * 16) return "a font taken whose glyphs pass their bound";
    return "";
}

// A scene list as a window's run reads it from the resource folder: refused with a reason, or
// naming each of a scene's files once, in its one spelling, inside the folder and within the caps;
// written as the build writes it, it reads back the same.
std::string sceneList(std::string_view input) {
    std::string why;
    const std::optional<eng::SceneList> list = eng::parseSceneList(std::string(input), &why);
    if (list.has_value() == !why.empty()) return "a list and a reason, or neither";
    if (!list) return oneTameLine(why);
    if (list->scenes.size() > eng::kMaxListedScenes || list->sounds.size() > eng::kMaxListedScenes) return "more scenes than a list may name";
    size_t names = 0;
    auto sound = [&](const std::vector<std::string>& files, const std::set<std::string>& notIn) -> std::string {
        if (files.size() > eng::kMaxListedPerScene) return "a list of more files than a scene may name";
        names += files.size();
        std::set<std::string> seen;
        for (const std::string& f : files) {
            if (eng::Resources::normalName(f) != f) return "a name not in its one spelling, or outside the folder: " + eng::echoed(f);
            if (!seen.insert(f).second) return "a file named twice in one list: " + eng::echoed(f);
            if (notIn.count(f)) return "a file both shown and hidden: " + eng::echoed(f);
        }
        return "";
    };
    for (const auto& [scene, p] : list->scenes) {
        if (auto problem = sound(p.shown, {}); !problem.empty()) return problem;
        if (auto problem = sound(p.hidden, std::set<std::string>(p.shown.begin(), p.shown.end())); !problem.empty()) return problem;
    }
    for (const auto& [scene, files] : list->sounds)
        if (auto problem = sound(files, {}); !problem.empty()) return problem;
    if (names > eng::kMaxListedNames) return "more names than a list may give";
    const std::optional<eng::SceneList> again = eng::parseSceneList(eng::sceneListText(*list), &why);
    if (!again) return "the list as written is refused: " + why;
    for (const auto& [scene, p] : list->scenes) {
        auto it = again->scenes.find(scene);
        if (it == again->scenes.end() || it->second.shown != p.shown || it->second.hidden != p.hidden) return "a scene reads back otherwise: " + eng::echoed(scene);
    }
    if (again->scenes.size() != list->scenes.size() || again->sounds != list->sounds) return "the list reads back otherwise";
    return "";
}

}  // namespace

const std::vector<Target>& targets() {
    static const std::vector<Target> t = {
        {"save_merge", saveMerge},
        {"settings_decision", settingsDecision},
        {"layout_loader", layoutLoader},
        {"document_view", documentView},
        {"script_parser", scriptParser},
        {"picture_header", pictureHeader},
        {"jpeg_rows", jpegRows},
        {"png_rows", pngRows},
        {"wave_header", waveHeader},
        {"font_directory", fontDirectory},
        {"scene_list", sceneList},
    };
    return t;
}

const Target* findTarget(std::string_view name) {
    for (const auto& t : targets())
        if (name == t.name) return &t;
    return nullptr;
}

}  // namespace tarnvik::fuzz
