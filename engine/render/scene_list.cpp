#include "engine/render/scene_list.h"

#include <set>

#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/base/json_text.h"

namespace eng {

namespace {

struct Collector {
    std::set<std::string> seenShown, seenHidden;
    ScenePictureNames out;

    void walk(const Object& o, bool shown) {
        if (o.removed()) return;
        shown = shown && o.isVisible && o.alpha > 0.0005;
        if (o.kind() == Kind::Image) {
            const std::string& f = static_cast<const Image&>(o).file();
            if (shown && seenShown.insert(f).second) out.shown.push_back(f);
            if (!shown && seenHidden.insert(f).second) out.hidden.push_back(f);
        }
        if (o.kind() == Kind::Group || o.kind() == Kind::ScrollView)
            for (auto& ch : static_cast<const Group&>(o).children()) walk(*ch, shown);
    }
};

bool stringList(const nlohmann::json& j, std::vector<std::string>& out) {
    if (!j.is_array()) return false;
    for (auto& v : j) {
        if (!v.is_string() || v.get_ref<const std::string&>().empty()) return false;
        out.push_back(v.get<std::string>());
    }
    return true;
}

}  // namespace

ScenePictureNames namedPictures(const Group& view) {
    Collector c;
    for (auto& ch : view.children()) c.walk(*ch, true);
    // A file shown somewhere is shown, though another object names it hidden.
    std::erase_if(c.out.hidden, [&](const std::string& f) { return c.seenShown.count(f) != 0; });
    return std::move(c.out);
}

void addPictureNames(ScenePictureNames& into, const ScenePictureNames& more) {
    std::set<std::string> shown(into.shown.begin(), into.shown.end());
    for (const std::string& f : more.shown)
        if (shown.insert(f).second) into.shown.push_back(f);
    std::erase_if(into.hidden, [&](const std::string& f) { return shown.count(f) != 0; });
    std::set<std::string> hidden(into.hidden.begin(), into.hidden.end());
    for (const std::string& f : more.hidden)
        if (!shown.count(f) && hidden.insert(f).second) into.hidden.push_back(f);
}

std::string sceneListText(const SceneList& list) {
    nlohmann::json scenes = nlohmann::json::object(), sizes = nlohmann::json::object();
    for (auto& [name, p] : list.scenes) scenes[name] = {{"shown", p.shown}, {"hidden", p.hidden}};
    for (auto& [file, wh] : list.sizes) sizes[file] = {wh.first, wh.second};
    nlohmann::json sounds = nlohmann::json::object();
    for (auto& [name, files] : list.sounds) sounds[name] = files;
    return nlohmann::json{{"scenes", scenes}, {"sizes", sizes}, {"sounds", sounds}}.dump(1) + "\n";
}

std::optional<SceneList> parseSceneList(const std::string& text, std::string* why) {
    JsonText parsed = parseJsonText(text);
    const nlohmann::json& j = parsed.value;
    auto fail = [&](const std::string& w) -> std::optional<SceneList> {
        if (why) *why = w;
        return std::nullopt;
    };
    if (j.is_discarded()) return fail("is not JSON text");
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_object()) return fail("has no scenes");
    SceneList list;
    for (auto& [name, entry] : j["scenes"].items()) {
        ScenePictureNames& p = list.scenes[name];
        if (!entry.is_object() || !entry.contains("shown") || !entry.contains("hidden") || !stringList(entry["shown"], p.shown) ||
            !stringList(entry["hidden"], p.hidden))
            return fail("has a scene that is no list of pictures: " + echoed(name, 60));
    }
    if (j.contains("sizes")) {
        if (!j["sizes"].is_object()) return fail("has sizes that are no table");
        for (auto& [file, wh] : j["sizes"].items()) {
            if (!wh.is_array() || wh.size() != 2 || !wh[0].is_number_unsigned() || !wh[1].is_number_unsigned() ||
                wh[0].get<uint64_t>() > 16384 || wh[1].get<uint64_t>() > 16384)
                return fail("has a size that is no picture's: " + echoed(file, 60));
            list.sizes[file] = {wh[0].get<uint32_t>(), wh[1].get<uint32_t>()};
        }
    }
    if (j.contains("sounds")) {
        if (!j["sounds"].is_object()) return fail("has sounds that are no table");
        for (auto& [name, files] : j["sounds"].items())
            if (!stringList(files, list.sounds[name])) return fail("has a scene whose sounds are no list: " + echoed(name, 60));
    }
    return list;
}

SceneList readSceneList(const std::filesystem::path& path) {
    const FileRead file = readRegularFile(path, kMaxSceneListBytes);
    // None at all: a build or an install without one plays on without saying so.
    if (file.status == FileRead::Status::Missing) return {};
    std::string why;
    std::optional<SceneList> list;
    if (file.status != FileRead::Status::Ok) why = refusalReason(file);
    else list = parseSceneList(file.bytes, &why);
    if (!list) {
        print("WARNING: cannot load " + path.filename().string() + ": " + why);
        return {};
    }
    return std::move(*list);
}

}  // namespace eng
