#pragma once
// The prototype scenes on a bare engine, on the records of levels 5 and 120 as the game loads
// them, with the scenes they change to stood in for; and what their tests look for on screen.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "level/level_fixture.h"
#include "prototypes/register.h"
#include "support/save_record.h"

namespace tarnvik::test {

inline void addPrototypes(LevelHarness& lh) {
    lh.stubTargets();
    lh.stub("gra_6");
    LevelLayouts layouts;
    for (int n : {5, 120}) layouts[n] = std::make_shared<const LevelLayout>(loadedLayout(n));
    registerPrototypeScenes(lh.scenes(), layouts);
}

// A save file with pipe skin `skin` chosen in the store.
inline json saveWithSkin(long long skin) {
    SaveRecord r;
    r.sklep_typ_rur = skin;
    return r.toJson();
}

// The whole game headed for `scene` from such a save file.
inline std::unique_ptr<Game> gameOnWithSkin(const std::string& scene, long long skin) {
    GameOptions o;
    o.save = saveWithSkin(skin).dump();
    o.scene = scene;
    return std::make_unique<Game>(o);
}

// Steps until an advert has loaded; the number shown so far.
inline int showsOnceAdvertLoaded(Game& g) {
    auto& ads = g.engine().ads();
    EXPECT_TRUE(g.h->stepUntil([&] { return ads.isLoaded("interstitial"); }, 20000));
    return ads.shows();
}

// A prototype scene of a whole game, once it is shown and no change is under way.
inline LevelState* prototypeShown(Game& g, const std::string& name) {
    if (!g.settle(name)) return nullptr;
    auto* scene = dynamic_cast<LevelScene*>(g.engine().scenes().loaded(name));
    return scene ? scene->state() : nullptr;
}

// What a stand-in scene was handed.
inline eng::Params handed(LevelHarness& lh, const std::string& name) {
    auto* s = dynamic_cast<StubScene*>(lh.scenes().loaded(name));
    return s ? s->params : eng::Params();
}

// Every picture under `g`, drawn or not.
inline void collectImages(const eng::Group& g, std::vector<const eng::Image*>& out) {
    for (auto& o : g.children()) {
        if (o->kind() == eng::Kind::Image) out.push_back(static_cast<const eng::Image*>(o.get()));
        if (o->kind() == eng::Kind::Group) collectImages(static_cast<const eng::Group&>(*o), out);
    }
}
inline std::vector<const eng::Image*> imagesOf(const eng::Group& g) {
    std::vector<const eng::Image*> out;
    collectImages(g, out);
    return out;
}

// The pictures of a group's pipe pieces ("zasoby/rura_...").
inline std::vector<std::string> pipePictures(const eng::Group& g) {
    std::vector<std::string> out;
    for (auto* img : imagesOf(g))
        if (img->file().rfind("zasoby/rura_", 0) == 0) out.push_back(img->file());
    return out;
}

// The buttons of the panels that show: where a tap would reach a button instead of the board.
inline std::vector<eng::Rect> shownButtons(const LevelState& s) {
    std::vector<eng::Rect> out;
    for (const Panel* p : {&s.panels.failed, &s.panels.complete, &s.panels.paused})
        if (p->group->isVisible)
            for (auto& b : p->buttons) out.push_back(b->contentBounds());
    return out;
}

// Taps a point of `o` that no shown panel button covers, as a player tapping a tile beneath a
// panel would.
inline void tapClearOfButtons(eng::Harness& h, const LevelState& s, const eng::Object& o) {
    const auto b = o.contentBounds();
    const auto buttons = shownButtons(s);
    for (double fy : {0.5, 0.05, 0.95})
        for (double fx : {0.5, 0.05, 0.95}) {
            const double x = b.x + fx * b.w, y = b.y + fy * b.h;
            bool covered = false;
            for (auto& r : buttons) covered = covered || r.contains(x, y);
            if (covered) continue;
            h.tap(x, y);
            return;
        }
    ADD_FAILURE() << o.name << " lies wholly under a panel button";
}

// Solves the board in its fewest moves with every tap clear of the shown panels' buttons.
inline void solveClearOfButtons(LevelHarness& lh, LevelState& s) {
    auto taps = tapsToSolve(s.layout);
    for (size_t i = 0; i < taps.size(); ++i)
        for (int k = 0; k < taps[i]; ++k) {
            tapClearOfButtons(lh.h(), s, *s.board.tiles[i]);
            lh.h().stepMs(300);
        }
}

// The time of the level entered last runs out `ms` after its entry, not a frame before.
inline void expectTimeOutAt(LevelHarness& lh, const LevelState& s, double ms) {
    lh.stepTo(ms - 17);
    EXPECT_FALSE(s.loss.started) << "a frame before " << ms << " ms";
    lh.stepTo(ms);
    EXPECT_TRUE(s.loss.started) << "at " << ms << " ms";
}

// Opens a panel of an entered level as a player would: the pause button, a win in the fewest
// moves, or the time running out and the flood.
inline void openPanel(LevelHarness& lh, LevelState& s, const std::string& panel) {
    if (panel == "paused") {
        lh.tapObject(*s.pauseButton);
    } else if (panel == "complete") {
        lh.solve(s);
        lh.tapObject(*s.network.valve());
        lh.h().stepMs(kWinTurnMs + 100);
    } else {
        lh.stepTo(s.time.limitMs + 8000);
    }
    ASSERT_TRUE(lh.h().find("panel_" + panel)->isVisible) << panel;
}

// A panel button, the scene it changes to and what it hands that scene.
struct Lead {
    std::string panel, button, target;
    json params;
};

// The seven buttons of the three panels: every menu to `menu`, every retry to the restart scene
// with `restart`, the next-level button to `next`.
inline std::vector<Lead> leads(const std::string& menu, const std::string& next, const json& restart) {
    return {
        {"paused", "paused_menu", menu, json::object()},
        {"paused", "paused_retry", "gra_menu_przejsciowe", restart},
        {"complete", "complete_next", next, json::object()},
        {"complete", "complete_menu", menu, json::object()},
        {"complete", "complete_retry", "gra_menu_przejsciowe", restart},
        {"failed", "failed_menu", menu, json::object()},
        {"failed", "failed_retry", "gra_menu_przejsciowe", restart},
    };
}

// For each lead, `scene` entered afresh and the panel opened by `open`: a release of the button
// changes to the target, hands it the parameters and turns no tile beneath the button.
inline void expectLeads(LevelHarness& lh, const std::string& scene, const std::vector<Lead>& cases,
                        const std::function<void(LevelState&, const std::string& panel)>& open) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        auto& s = lh.enter(scene);
        open(s, c.panel);
        if (::testing::Test::HasFatalFailure()) return;
        const size_t turns = lh.plays("zasoby/obrot_rura.wav");
        lh.tapObject(*lh.h().find(c.button));
        lh.h().step();
        EXPECT_EQ(turns, lh.plays("zasoby/obrot_rura.wav")) << "the press turns no tile beneath the button";
        EXPECT_EQ(c.target, lh.scenes().currentName());
        EXPECT_EQ(c.params, handed(lh, c.target));
        lh.h().stepMs(1100);
    }
}

// A look as the tests spell it out: picture, size, centre (from the screen's centre) and alpha.
struct Look {
    std::string file;
    double w, h, dx, dy, alpha;
};

inline void expectLook(const eng::Image& img, const Look& l, double cx, double cy, const std::string& what) {
    EXPECT_EQ(l.file, img.file()) << what;
    EXPECT_EQ(l.w, img.width) << what;
    EXPECT_EQ(l.h, img.height) << what;
    EXPECT_EQ(cx + l.dx, img.x) << what;
    EXPECT_EQ(cy + l.dy, img.y) << what;
    EXPECT_EQ(l.alpha, img.alpha) << what;
}

// A framed panel beneath its buttons, as both framed prototypes draw it: the veil, the 400 x 240
// plate, the twelve frame pieces in their drawing order on the plate's outer ring, and the title
// twice, one unit apart.
inline void expectFramedPlate(const Panel& p, const std::string& title, double size, double W, double H) {
    SCOPED_TRACE(title);
    const double cx = W / 2, cy = H / 2;
    EXPECT_EQ(W, p.veil->width);
    EXPECT_EQ(H, p.veil->height);
    EXPECT_EQ(0.95, p.veil->alpha);
    expectLook(*p.background, {"zasoby/tlo_koniec_gry.jpg", 400, 240, 0, 0, 1}, cx, cy, "plate");
    const std::vector<Look> ring = {
        {"zasoby/obramowanie_lewy_rog.png", 80, 80, -160, -80, 1},
        {"zasoby/obramowanie_gora.png", 80, 80, -80, -80, 1},
        {"zasoby/obramowanie_gora.png", 80, 80, 0, -80, 1},
        {"zasoby/obramowanie_gora.png", 80, 80, 80, -80, 1},
        {"zasoby/obramowanie_prawy_gorny_rog.png", 80, 80, 160, -80, 1},
        {"zasoby/obramowanie_prawa.png", 80, 80, 160, 0, 1},
        {"zasoby/obramowanie_lewa.png", 80, 80, -160, 0, 1},
        {"zasoby/obramowanie_lewy_dolny_rog.png", 80, 80, -160, 80, 1},
        {"zasoby/obramowanie_dol.png", 80, 80, -80, 80, 1},
        {"zasoby/obramowanie_dol.png", 80, 80, 0, 80, 1},
        {"zasoby/obramowanie_dol.png", 80, 80, 80, 80, 1},
        {"zasoby/obramowanie_prawy_dolny_rog.png", 80, 80, 160, 80, 1},
    };
    const auto& kids = p.group->children();
    ASSERT_GT(kids.size(), 2 + ring.size());
    EXPECT_EQ(p.veil.get(), kids[0].get());
    EXPECT_EQ(p.background.get(), kids[1].get());
    for (size_t k = 0; k < ring.size(); ++k) {
        auto* piece = dynamic_cast<const eng::Image*>(kids[2 + k].get());
        ASSERT_NE(nullptr, piece) << "frame piece " << k;
        expectLook(*piece, ring[k], cx, cy, "frame piece " + std::to_string(k));
        EXPECT_FALSE(piece->hasTouchListeners());
    }
    EXPECT_EQ(p.paleTitle.get(), kids[2 + ring.size()].get()) << "the titles over the frame";
    for (auto* t : {p.paleTitle.get(), p.darkTitle.get()}) {
        EXPECT_EQ(title, t->text());
        EXPECT_EQ(size, t->fontSize());
    }
    EXPECT_EQ(cx, p.paleTitle->x);
    EXPECT_EQ(cy - 70, p.paleTitle->y);
    EXPECT_EQ(0.1, p.paleTitle->alpha);
    EXPECT_EQ(cx - 1, p.darkTitle->x);
    EXPECT_EQ(cy - 71, p.darkTitle->y);
    EXPECT_EQ(0.8, p.darkTitle->alpha);
    EXPECT_FLOAT_EQ(0.1f, p.darkTitle->color.r);
}

// The COMPLETE! panel's stars where the framed look puts them.
inline void expectFramedStars(const Panels& p, double W, double H) {
    const double cx = W / 2, cy = H / 2;
    EXPECT_EQ(cx + 2, p.starBack->x);
    EXPECT_EQ(cy - 18, p.starBack->y);
    EXPECT_EQ(0.8, p.starBack->alpha);
    EXPECT_EQ(3, p.starBack->xScale);
    EXPECT_EQ(-100, p.starBack->effect()->exposure);
    EXPECT_EQ(cx, p.stars->x);
    EXPECT_EQ(cy - 20, p.stars->y);
    EXPECT_EQ(0.8, p.stars->alpha);
    EXPECT_EQ(3, p.stars->yScale);
}

// The buttons of a panel in their order, each with its picture, size, centre and alpha.
inline void expectButtons(const Panel& p, const std::vector<Look>& want, double W, double H) {
    ASSERT_EQ(want.size(), p.buttons.size());
    for (size_t i = 0; i < want.size(); ++i) {
        const auto& b = *p.buttons[i];
        expectLook(b, want[i], W / 2, H / 2, p.group->name + " button " + std::to_string(i));
        EXPECT_EQ(0, b.effect()->exposure);
        EXPECT_TRUE(b.hasTouchListeners());
    }
}

}  // namespace tarnvik::test
