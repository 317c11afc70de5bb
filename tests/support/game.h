#pragma once
// Boots the whole game headless for a test: a fresh data folder (optionally with a settings file
// and a save file), the real start-up, a fixed clock.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "src/game_hooks.h"
#include "engine/platform/testing.h"

namespace tarnvik::test {

// A settings file that has accepted the current terms, so start-up skips the consent gate.
inline const char* kAcceptedSettings = R"({"pierwsze_uruchomienie": false, "zaakceptowano_regulamin": true, "regulamin_wersja": "4"})";

struct GameOptions {
    std::optional<std::string> settings = std::string(kAcceptedSettings);  // nullopt: no settings file
    std::optional<std::string> save;                                      // contents of baza_danych.json
    std::string scene;      // once start-up has shown its first scene, change to it (100 ms fade)
    int pixelWidth = 1920, pixelHeight = 1080;
    // The screen size the content area is computed for, when the frame came out another size
    // (a window not given the size asked for); 0: the frame's own.
    int askedWidth = 0, askedHeight = 0;
    uint64_t seed = 1;
    bool echo = false;
    bool window = false;  // a real window on the test's video driver (see eng::Harness::Options)
    std::optional<eng::Backend> backend = std::nullopt;
};

class Game {
public:
    explicit Game(GameOptions o = {}) {
        if (o.settings) data.write("ustawienia.json", *o.settings);
        if (o.save) data.write("baza_danych.json", *o.save);
        eng::Harness::Options ho;
        ho.pixelWidth = o.pixelWidth;
        ho.pixelHeight = o.pixelHeight;
        if (o.askedWidth > 0) {
            eng::Point area = hooks().contentArea(o.askedWidth, o.askedHeight);
            ho.contentWidth = area.x;
            ho.contentHeight = area.y;
        }
        ho.dataDir = data.path();
        ho.seed = o.seed;
        ho.echo = o.echo;
        ho.window = o.window;
        ho.backend = o.backend;
        h = std::make_unique<eng::Harness>(ho, hooks());
        eng::RunOptions run;
        run.scene = o.scene;
        run.seed = o.seed;
        // A window of a size asked for stays a window, as with --window.
        if (o.window) {
            run.width = o.pixelWidth;
            run.height = o.pixelHeight;
        }
        h->boot(run);
    }
    // Steps until `name` is the current scene and no change is under way.
    bool settle(const std::string& name, double maxMs = 10000) {
        return h->stepUntil([&] { return h->scene() == name && !h->engine().scenes().transitioning(); }, maxMs);
    }
    eng::Engine& engine() { return h->engine(); }

    // Drags the board (a whole-screen drag) until the object's centre lies clear of the screen's
    // edges and the title bar, as a player would before tapping something off screen. Gives up
    // after a few drags: the board's own limit may keep the object out of reach.
    void bringIntoView(const eng::Object& o) {
        const double W = engine().W(), H = engine().H();
        const double left = 50, right = W - 50, top = 70, bottom = H - 40;
        for (int k = 0; k < 4; ++k) {
            auto b = o.contentBounds();
            const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
            if (cx >= left && cx <= right && cy >= top && cy <= bottom) return;
            double dx = std::clamp(W / 2 - cx, -W / 2 + 20, W / 2 - 20);
            double dy = std::clamp(H / 2 - cy, -H / 2 + 20, H / 2 - 20);
            h->drag(W / 2 - dx / 2, H / 2 - dy / 2, W / 2 + dx / 2, H / 2 + dy / 2, 200);
            h->step();
        }
    }
    void tapInView(const eng::Object& o) {
        bringIntoView(o);
        h->tapObject(o);
    }

    eng::TempDir data;
    std::unique_ptr<eng::Harness> h;
};

}  // namespace tarnvik::test
