/*
 * Leads the player through four overlays while play is held: finishCreate sets the lock, removes
 * the drag and pauses the time, and the tap on the last overlay undoes all three. In between,
 * startWait and overlayTapped hand over to each other, one overlay at a time. Apart from that
 * chain, a repeating timer fades the hand in and out while its `pokazuj` field is on. Both build
 * methods must run before finishCreate, which waits on the first overlay, and setShowing needs the
 * hand to exist.
 */
#include "level/tutorial.h"

#include "engine/platform/engine.h"
#include "level/state.h"

namespace tarnvik {

namespace {

constexpr const char* kFont = "Bungee-Regular.ttf";

// Dark rectangles are given by their centre.
void dark(eng::Group& g, double cx, double cy, double w, double h) {
    auto r = eng::newRect(g, cx, cy, w, h);
    r->setFill({0, 0, 0, 1});
    r->alpha = 0.9;
}

void say(eng::Group& g, const std::string& text, double x, double y, double size) {
    auto t = eng::newText(g, text, x, y, kFont, size);
    t->color = {1, 1, 1, 1};
}

}  // namespace

void Tutorial::buildHand(LevelState& s) {
    hand = eng::newImage(*s.board.group, "zasoby/reka.png", 80, 80, s.cx() - 310, s.cy() - 80);
    hand->alpha = 0;
    hand->name = "hint_hand";
    setShowing(true);
    Tutorial* t = this;
    handTimer = eng::timers().add(kHandPeriodMs, [t] { t->handTick(); }, 0, s.view);
    s.timerList().append(handTimer);
}

void Tutorial::buildOverlays(LevelState& s) {
    const double W = s.W(), H = s.H(), cx = s.cx(), cy = s.cy();
    for (size_t k = 0; k < 4; ++k) {
        overlays[k] = eng::newGroup(*s.view);
        overlays[k]->name = "tutorial_overlay_" + std::to_string(k + 1);
        overlays[k]->isVisible = k == 0;
    }
    // 1 and 2 leave the time counter's dial uncovered, 3 the move counter's wheels, 4 nothing.
    for (size_t k = 0; k < 2; ++k) {
        dark(*overlays[k], cx, cy + 25, W, H - 50);
        // Together with the rectangle above, which covers everything from y 50 down, this darkens
        // the 50-unit top strip from x 58 to W: the centre is 58 plus half the width W - 58. Only
        // x 0 to 58 of the strip stays clear.
        dark(*overlays[k], 58 + (W - 58) / 2, 25, W - 58, 50);
    }
    say(*overlays[0], "tutorial", cx, 30, 44);
    say(*overlays[0], "Here is the time counter", cx, cy, 24);
    say(*overlays[1], "When the time is up,", cx, cy, 24);
    say(*overlays[1], "The pressure blows up the pipeline!", cx, cy + 40, 24);
    dark(*overlays[2], cx, cy + 25, W, H - 50);
    // Covers x 0 to 56 of the top strip and the next rectangle covers 200 to W, so the clear
    // window runs from 56 to 200.
    dark(*overlays[2], 28, 25, 56, 50);
    dark(*overlays[2], 200 + (W - 200) / 2, 25, W - 200, 50);
    say(*overlays[2], "Here is the move counter", cx, cy, 24);
    dark(*overlays[3], cx, cy, W, H);
    say(*overlays[3], "Tap to rotate pipes,", cx, cy, 24);
    say(*overlays[3], "Touch to move screen", cx, cy + 40, 24);

    arrow = eng::newImage(*s.view, "zasoby/strzalka.png", 80, 80, cx - 240, cy - 100);
    arrow->rotation = -140;
    arrow->name = "hint_arrow";
}

void Tutorial::finishCreate(LevelState& s) {
    startWait(s, 0);
    // While the lock is set, Turning ignores taps on tiles and on the valve.
    s.lock.set();
    s.drag.remove();
    eng::input().setFocus(nullptr);
    s.time.pause();
}

void Tutorial::startWait(LevelState& s, int k) {
    LevelState* st = &s;
    // The listener is added only after the wait, so a quick second tap on one overlay cannot also
    // dismiss the next. Its id is kept because overlayTapped needs it to remove the listener.
    eng::anims().wait(overlays[static_cast<size_t>(k)], kOverlayWaitMs, [st, k] {
        auto& t = st->tutorial;
        t.tapIds[static_cast<size_t>(k)] = t.overlays[static_cast<size_t>(k)]->addTapListener([st, k](const eng::TapEvent&) {
            st->tutorial.overlayTapped(*st, k);
            return true;
        });
    });
}

void Tutorial::overlayTapped(LevelState& s, int k) {
    auto& here = overlays[static_cast<size_t>(k)];
    switch (k) {
        case 0:
        case 1:
        case 2:
            if (k == 1) arrow->x = s.cx() - 150;
            if (k == 2) arrow->isVisible = false;
            here->isVisible = false;
            overlays[static_cast<size_t>(k) + 1]->isVisible = true;
            here->removeTapListener(tapIds[static_cast<size_t>(k)]);
            startWait(s, k + 1);
            break;
        case 3: {
            here->isVisible = false;
            here->removeTapListener(tapIds[3]);
            Tutorial* t = this;
            // The hand goes on hinting for 6 seconds after play begins, then its field is switched
            // off; the timer itself keeps ticking and handTick returns at once.
            eng::anims().wait(hand, kHandHintMs, [t] { t->setShowing(false); });
            s.lock.clear();
            s.drag.add();
            s.time.resume();
            s.panels.attachPauseHandler(s);
            break;
        }
        default: break;
    }
}

bool Tutorial::showing() const { return hand && hand->fields.count("pokazuj") && hand->fields.at("pokazuj") != 0; }

void Tutorial::setShowing(bool on) { hand->fields["pokazuj"] = on ? 1 : 0; }

void Tutorial::handTick() {
    // A fade already begun still runs to its end when the field is switched off, since the field
    // is tested only here, at the start of a tick.
    if (!showing()) return;
    std::weak_ptr<eng::Image> weak = hand;
    eng::AnimOptions in;
    in.time = kHandFadeMs;
    in.onComplete = [weak] {
        auto h = weak.lock();
        if (!h) return;
        eng::AnimOptions out;
        out.time = kHandFadeMs;
        eng::anims().to(h, {{eng::Prop::Alpha, 0}}, out);
    };
    eng::anims().to(hand, {{eng::Prop::Alpha, 1}}, in);
}

void Tutorial::valveBlinked(LevelState& s) {
    // Turns the hint back on, since the wait after the last overlay may have switched it off, and
    // moves the hand to its second place.
    setShowing(true);
    hand->x = s.cx() - 460;
    hand->y = s.cy() - 260;
    hand->rotation = -90;
}

void Tutorial::winStarted() { setShowing(false); }

void Tutorial::lossStarted(LevelState& s) {
    s.board.group->x = s.cx() + 240;
    s.board.group->y = s.cy() + 160;
    s.drag.remove();
}

}  // namespace tarnvik
