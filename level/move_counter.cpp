/*
 * Shows the move count on four digit strips that slide behind fixed windows. build places the
 * strips at rest, advance rolls the ones that must change, and shown reads the digits back from
 * the strips' positions, not from count.
 */
#include "level/move_counter.h"

#include <cmath>

#include "engine/platform/engine.h"

namespace tarnvik {

namespace {

struct WheelPlace {
    double x, lineWidth, maskX;
};
constexpr WheelPlace kWheels[4] = {{76, 30, 75}, {110, 30, 110}, {145, 30, 145}, {180, 32, 179}};
// Runs downwards because a strip moves down to count up, bringing the digit above into the window.
constexpr const char* kDigits[11] = {"0", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"};
constexpr double kRollMs = 260;

void roll(const eng::GroupPtr& g) {
    eng::AnimOptions o;
    o.time = kRollMs;
    std::weak_ptr<eng::Group> weak = g;
    o.onComplete = [weak] {
        auto w = weak.lock();
        if (!w || w->y != MoveCounter::kTopY) return;
        // The upper "0" looks like the lower one: jump back without a visible change.
        w->y = MoveCounter::kRestY;
        w->maskY = MoveCounter::kRestMaskY;
    };
    // The mask moves with its group, so it is shifted back by the same 40 to keep the window
    // still.
    eng::anims().to(g, {{eng::Prop::Y, g->y + 40}, {eng::Prop::MaskY, g->maskY - 40}}, o);
}

}  // namespace

void MoveCounter::build(eng::Group& view) {
    const char* names[4] = {"wheel_thousands", "wheel_hundreds", "wheel_tens", "wheel_units"};
    for (size_t w = 0; w < 4; ++w) {
        auto g = eng::newGroup(view);
        g->name = names[w];
        const WheelPlace& s = kWheels[w];
        for (int d = 0; d < 11; ++d) eng::newText(*g, kDigits[d], s.x, 10 + 40.0 * d, "Bungee-Regular.ttf", 40);
        for (int k = 0; k < 10; ++k) eng::newImage(*g, "zasoby/linia_licznik.png", s.lineWidth, 2, s.x, 390 - 40.0 * k);
        g->x = 0;
        g->y = kRestY;
        g->setMask("zasoby/maska.png");
        g->maskX = s.maskX;
        g->maskY = kRestMaskY;
        wheels[w] = g;
    }
}

void MoveCounter::advance() {
    ++count;
    // Decided from where the wheels stand now, before anything of this advance moves.
    const bool unitsNine = wheels[3]->y == kNineY, tensNine = wheels[2]->y == kNineY, hundredsNine = wheels[1]->y == kNineY;
    // From 0199, units and tens stand at nine, so units, tens and hundreds roll and the thousands
    // stay: 0200.
    const bool moves[4] = {hundredsNine && tensNine && unitsNine, tensNine && unitsNine, unitsNine, true};
    for (size_t w = 0; w < 4; ++w)
        if (moves[w]) roll(wheels[w]);
}

std::string MoveCounter::shown() const {
    std::string s;
    for (auto& g : wheels) {
        // Rounds to the nearest digit during a roll; ten steps, the upper "0", read as 0.
        long steps = std::lround((g->y - kRestY) / 40);
        s += static_cast<char>('0' + (steps % 10 + 10) % 10);
    }
    return s;
}

}  // namespace tarnvik
