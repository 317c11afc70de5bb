/*
 * Start locks play, settles the stars and sets the valve and needle turning; the needle's end
 * calls complete, which records progress and opens the panel. The tutorial earns a fixed three
 * stars and writes nothing to the save record. The stars are worked out at the start, so the
 * picture is ready before the panel is shown.
 */
#include "level/win.h"

#include "app/level_table.h"
#include "app/settings.h"
#include "engine/platform/engine.h"
#include "level/state.h"

namespace tarnvik {

int starRating(long long moves, int three, int two) {
    // The last test that holds decides.
    int stars = 0;
    // With three = 8 and two = 10, 9 moves pass the first two tests and end at 2 stars, 10 moves
    // stay at 1, and 8 moves reach 3.
    if (moves > three) stars = 1;
    if (moves < two) stars = 2;
    if (moves <= three) stars = 3;
    return stars;
}

void keepBestMoves(SaveRecord& d, int level, long long moves) {
    auto& best = d.ruchy_[static_cast<size_t>(level)];
    // Zero stands for no count yet, so the first win is stored whatever its size; a negative entry
    // is left untouched.
    if (best == 0 || (best > 0 && moves <= best)) best = moves;
}

std::string starPicture(int stars) { return "zasoby/gwiazdki_duze_" + std::to_string(stars) + ".png"; }

void Win::start(LevelState& s) {
    started = true;
    s.lock.set();
    eng::audio().play(s.sounds.valve, {kValveChannel, 0});
    eng::audio().play(s.sounds.steam, {kSteamChannel, 0});
    if (s.layout.flags.tutorial) {
        stars = 3;
    } else {
        const LevelParams row = s.levelRow();
        stars = starRating(s.moves.count, row.three_star_moves, row.two_star_moves);
    }
    s.panels.stars->setFile(starPicture(stars));
    s.onWinStart();

    eng::AnimOptions valve;
    valve.time = kWinTurnMs;
    valve.easing = eng::Easing::OutBounce;
    eng::anims().to(s.network.valve(), {{eng::Prop::Rotation, 1000}}, valve);
    eng::AnimOptions needle;
    needle.time = kWinTurnMs;
    needle.easing = eng::Easing::OutBounce;
    LevelState* st = &s;
    // The valve and needle turn for the same time, so only one of them carries the callback; on
    // both, complete would run twice.
    needle.onComplete = [st] { st->win.complete(*st); };
    eng::anims().to(s.network.needle(), {{eng::Prop::Rotation, 150}}, needle);

    s.board.hideChrome();
    s.panels.removePauseHandler(s);
    s.time.cancel();
}

void Win::complete(LevelState& s) {
    if (!s.layout.flags.tutorial) {
        auto& d = dane();
        keepBestMoves(d, s.number, s.moves.count);
        d.poziom_[static_cast<size_t>(s.number)] = 1;
        // A failed save is only printed: the record in memory keeps the win and the panel still
        // opens.
        if (!saveDane()) eng::print("progress of level " + std::to_string(s.number) + " could not be saved to " + kSaveFile);
    }
    eng::audio().play(s.sounds.complete);
    s.panels.complete.group->isVisible = true;
    s.panels.stars->setExposureEffect(1);
    eng::AnimOptions flash;
    flash.time = kStarFlashMs;
    eng::anims().to(s.panels.stars, {{eng::Prop::Exposure, 0}}, flash);
    if (!s.variant().interstitial) return;
    auto& ads = eng::ads();
    if (ads.isLoaded("interstitial")) {
        if (s.layout.flags.printout("advert")) eng::print("pokaz reklame");
        ads.show("interstitial", kInterstitialUnit);
    }
}

}  // namespace tarnvik
