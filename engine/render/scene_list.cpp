#include "engine/render/scene_list.h"

#include <set>

#include "engine/base/console.h"
#include "engine/base/files.h"
#include "engine/base/json_text.h"
#include "engine/media/resources.h"

namespace eng {

namespace {

// Reads the list's names into their one spelling each, counting them against the caps.
class Names {
public:
    // Why the list is refused, once something is wrong with it; empty while it is not.
    std::string why;

    // `j`, a list of names, appended to `out` in the order given, each once and none of `skip`;
    // `shapeless`: why a list of another shape is refused.
    void take(const nlohmann::json& j, const std::string& shapeless, const char* what, std::vector<std::string>& out,
              const std::set<std::string>* skip = nullptr) {
        if (!why.empty()) return;
        if (!j.is_array()) return fail(shapeless);
        // Every name given is read, spelled twice or not: the names in all are counted as given,
        // a scene's once each.
        if (j.size() > kMaxListedNames - total_) return tooMany(what);
        total_ += j.size();
        std::set<std::string> seen(out.begin(), out.end());
        for (auto& v : j) {
            if (!v.is_string()) return fail(shapeless);
            const std::string& given = v.get_ref<const std::string&>();
            std::string reason;
            std::string name = Resources::normalName(given, &reason);
            if (name.empty()) return fail("has a name that " + reason + ": " + echoed(given, 60));
            if ((!skip || !skip->count(name)) && seen.insert(name).second) out.push_back(std::move(name));
            if (out.size() > kMaxListedPerScene) return tooMany(what);
        }
    }
    void tooMany(const char* what) {
        fail("names more " + std::string(what) + " than a list may (" + std::to_string(kMaxListedPerScene) + " a scene, " +
             std::to_string(kMaxListedNames) + " in all)");
    }
    void fail(const std::string& w) {
        if (why.empty()) why = w;
    }

private:
    std::size_t total_ = 0;
};

}  // namespace

std::string sceneListText(const SceneList& list) {
    nlohmann::json scenes = nlohmann::json::object(), sounds = nlohmann::json::object();
    for (auto& [name, p] : list.scenes) scenes[name] = {{"shown", p.shown}, {"hidden", p.hidden}};
    for (auto& [name, files] : list.sounds) sounds[name] = files;
    return nlohmann::json{{"scenes", scenes}, {"sounds", sounds}}.dump(1) + "\n";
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
    const nlohmann::json* sounds = j.contains("sounds") ? &j["sounds"] : nullptr;
    if (sounds && !sounds->is_object()) return fail("has sounds that are no table");
    if (j["scenes"].size() > kMaxListedScenes || (sounds && sounds->size() > kMaxListedScenes))
        return fail("names more scenes than a list may (" + std::to_string(kMaxListedScenes) + ")");
    SceneList list;
    Names names;
    for (auto& [name, entry] : j["scenes"].items()) {
        if (!entry.is_object() || !entry.contains("shown") || !entry.contains("hidden"))
            return fail("has a scene that is no list of pictures: " + echoed(name, 60));
        ScenePictureNames& p = list.scenes[name];
        const std::string shapeless = "has a scene that is no list of pictures: " + echoed(name, 60);
        names.take(entry["shown"], shapeless, "pictures", p.shown);
        // A file shown somewhere in the scene is shown.
        const std::set<std::string> shown(p.shown.begin(), p.shown.end());
        names.take(entry["hidden"], shapeless, "pictures", p.hidden, &shown);
        if (!names.why.empty()) return fail(names.why);
    }
    // Sizes that lists of earlier builds gave are passed over: a picture's own header says.
    if (sounds)
        for (auto& [name, files] : sounds->items()) {
            names.take(files, "has a scene whose sounds are no list: " + echoed(name, 60), "sounds", list.sounds[name]);
            if (!names.why.empty()) return fail(names.why);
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
