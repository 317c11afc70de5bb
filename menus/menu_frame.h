#pragma once
// The look every reachable menu shares (black backdrop, dimmed background picture, right border
// column, title bar, doubled title, back button) and the way menu controls answer a tap: a
// one-shot guard, the screen's change begun (no other control of it acts from then on), a click
// on channel 3 and a short exposure flash, the scene change waiting for the flash to end.
#include <functional>
#include <memory>
#include <string>

#include "engine/media/audio.h"
#include "engine/scene/animation.h"
#include "engine/scene/display.h"
#include "engine/scene/scenes.h"
#include "engine/scene/scroll_view.h"

namespace tarnvik::menu {

inline constexpr const char* kFont = "Bungee-Regular.ttf";
inline constexpr const char* kClickSound = "zasoby/dzwiek_przycisk_2.wav";
inline constexpr const char* kDestroyLine = "NISZCZE SCENE MENU GLOWNE";
inline constexpr int kClickChannel = 3;
inline constexpr const char* kGuard = "FLAGA_1";

inline const eng::Color kTitleGrey{0.1f, 0.1f, 0.1f, 1};

void backdrop(eng::Group& view);
// W wide, 0.8W high at the centre unless a size is given, dimmed by `exposure`.
std::shared_ptr<eng::Image> background(eng::Group& view, const std::string& file, double exposure);
std::shared_ptr<eng::Image> background(eng::Group& view, const std::string& file, double w, double h, double exposure);
// Pieces down the right edge, enough to reach the bottom edge; `printIndices` prints each
// piece's index as it is drawn.
void borderColumn(eng::Group& view, bool printIndices = false);
std::shared_ptr<eng::Image> titleBar(eng::Group& view);
// The pale copy first, then the dark copy 2 units left and up; the texts may differ.
void title(eng::Group& view, const std::string& pale, const std::string& dark);
inline void title(eng::Group& view, const std::string& text) { title(view, text, text); }

// Plays a sound on the click channel.
void click(const eng::SoundHandle& sound);

// Sets the control's exposure to `from` and animates it to `to`; `then` runs when it ends.
eng::AnimHandle flash(const eng::ObjectPtr& obj, double from, double to, double ms, std::function<void()> then = {});

// The one-shot guard: false the first time (and sets the flag), true ever after.
bool guardTaken(eng::Object& control);

// A guarded control that changes scene once its flash ends.
struct SceneChange {
    std::string scene;
    eng::Effect effect = eng::Effect::SlideLeft;
    double ms = 1000;
};
struct GuardedControl {
    eng::SoundHandle sound;  // played on the click channel
    double flashFrom = 1;    // the flash runs from here back to 0 over `flashMs`
    double flashMs = 200;
    SceneChange change;
    std::function<void()> firstStep;  // runs after the guard is set, before the click
};
// The handler body: answers the control's tap (or touch) and always reports it handled.
bool actOnce(const std::shared_ptr<eng::Object>& control, const GuardedControl& how);
// Attaches actOnce as the control's tap listener.
void onTapOnce(const std::shared_ptr<eng::Object>& control, GuardedControl how);
// Attaches actOnce as the control's touch listener: it acts on the first phase that reaches it.
void onTouchOnce(const std::shared_ptr<eng::Object>& control, GuardedControl how);

// The back button in the top-left corner, guarded, leading to `change`.
std::shared_ptr<eng::Image> backButton(eng::Group& view, const eng::SoundHandle& clickSound, SceneChange change,
                                       std::function<void()> firstStep = {});

// The scroll views' listener: console lines for the touch phases and the limits reached.
void printScrollEvents(eng::ScrollView& sv);

// Content-area helpers.
double W();
double H();
inline double cx() { return W() / 2; }
inline double cy() { return H() / 2; }

}  // namespace tarnvik::menu
