#include "menus/start_screen.h"

#include "app/records.h"
#include "engine/platform/engine.h"
#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

constexpr const char* kSoundOn = "zasoby/UI_ikona_dzwiek_wl.png";
constexpr const char* kSoundOff = "zasoby/UI_ikona_dzwiek_wyl.png";
constexpr int kNoiseChannel = 1;

// The sound icon as the save's setting has it.
const char* soundIcon(const SaveRecord& save) { return save.poziom_dzwieku == 0 ? kSoundOff : kSoundOn; }

}  // namespace

eng::ScenePictureNames StartScreen::picks(bool fresh) { return {{soundIcon(fresh ? freshRecord() : dane())}, {}}; }

StartScreen::StartScreen() {
    // Every menu holds the language table the save record names, though none reads a key of it.
    obtainLanguage();
}

std::string StartScreen::chapterPick() {
    // Each test stands alone and the last that passes decides, so a gap below a completed
    // chapter end changes nothing.
    std::string target = "menu_wybierz_poziom_1";
    for (int c = 2; c <= 8; ++c)
        if (dane().poziom_[15 * (c - 1)] == 1) target = "menu_wybierz_poziom_" + std::to_string(c);
    return target;
}

void StartScreen::create(eng::Group& view, const eng::Params&) {
    using namespace menu;
    target_ = "menu_wybierz_poziom_1";
    soundFlash_.reset();

    valveClick_ = eng::audio().load("zasoby/dzwiek_przycisk_1.wav");
    click_ = eng::audio().load(kClickSound);
    noise_ = eng::audio().load("zasoby/szum.wav");
    // The loop outlives the screen; a later entry leaves the running loop alone.
    if (eng::audio().playingFile(kNoiseChannel) != noise_->file) eng::audio().play(noise_, {kNoiseChannel, -1});
    eng::audio().setChannelVolume(2, 0.5);

    backdrop(view);
    background(view, "zasoby/scena1.png", -2);
    background(view, "zasoby/tlo_rury.png", W(), H(), -2);

    auto plate = eng::newImage(view, "zasoby/UI_tab_tarnvik.png", 350, 120, cx(), 0.5 * 120 * 1.3);
    plate->xScale = plate->yScale = 1.3;
    plate->name = "title_plate";

    double pipeY = cy() + 100;
    auto pipe = eng::newImage(view, "zasoby/menu_rura.png", 400, 365, cx(), pipeY);
    pipe->name = "menu_pipe";

    auto valve = eng::newImage(view, "zasoby/menu_rura_j.png", 120, 120, cx(), pipeY - 108);
    valve->name = "start_valve";
    valve->setExposureEffect(0);
    eng::AnimOptions spin;
    spin.time = 15000;
    spin.easing = eng::Easing::OutBounce;
    spin.iterations = 0;
    eng::anims().to(valve, {{eng::Prop::Rotation, 360, 0}}, spin);
    valve_ = valve;

    eng::print(std::to_string(dane().poziom_[15]));
    valve->addTapListener([this](const eng::TapEvent&) {
        onValveTap();
        return true;
    });
    // Where the valve leads: the likeliest next scene, so the first asked for ahead.
    eng::scenes().expect(chapterPick());

    borderColumn(view);

    double iconX = 40, lowest = H() - 40;
    auto info = eng::newImage(view, "zasoby/UI_ikona_info.png", 60, 60, iconX, lowest - 120);
    info->name = "icon_info";
    info->setExposureEffect(0);
    onTapOnce(info, {click_, 1.5, 200, {"menu_info", eng::Effect::SlideRight, 1000}, {}});

    auto store = eng::newImage(view, "zasoby/UI_ikona_sklep.png", 60, 60, iconX, lowest - 60);
    store->name = "icon_store";
    store->setExposureEffect(0);
    onTapOnce(store, {click_, 1.5, 200, {"menu_sklep", eng::Effect::SlideRight, 1000}, {}});

    auto sound = eng::newImage(view, soundIcon(dane()), 60, 60, iconX, lowest);
    sound->name = "icon_sound";
    sound->setExposureEffect(-1);
    sound->fields[kGuard] = 0;
    soundIcon_ = sound;
    if (dane().poziom_dzwieku == 0) {
        sound->effect()->exposure = -1;
        eng::audio().setMasterVolume(0);
    } else if (dane().poziom_dzwieku == 1) {
        sound->effect()->exposure = 0;
        eng::audio().setMasterVolume(1);
    }
    sound->addTapListener([this](const eng::TapEvent&) {
        onSoundTap();
        return true;
    });
}

void StartScreen::onValveTap() {
    auto valve = valve_.lock();
    std::string target = chapterPick();
    // Begun once: from then on the screen takes no tap, the valve's own included.
    if (!valve || !eng::scenes().beginChange(*valve, target)) return;
    target_ = target;
    valve->effect()->exposure = 2;
    menu::click(valveClick_);
    menu::flash(valve, 2, 0, 500, [target] {
        // Stops the valve's spin where it stands.
        eng::anims().cancelAll();
        eng::scenes().gotoScene(target, eng::Effect::SlideUp, 2000);
    });
}

void StartScreen::onSoundTap() {
    auto icon = soundIcon_.lock();
    if (!icon) return;
    // Set and cleared within the tap, so the icon answers every tap.
    icon->fields[menu::kGuard] = 1;
    auto& d = dane();
    bool known = d.poziom_dzwieku == 0 || d.poziom_dzwieku == 1;
    if (known) {
        bool turnOn = d.poziom_dzwieku == 0;
        d.poziom_dzwieku = turnOn ? 1 : 0;
        icon->setFile(turnOn ? kSoundOn : kSoundOff);
        eng::audio().setMasterVolume(turnOn ? 1 : 0);
        eng::anims().cancel(soundFlash_);
        soundFlash_ = menu::flash(icon, 1, turnOn ? 0 : -1, 100);
        saveDane();
    }
    icon->fields[menu::kGuard] = 0;
}

void StartScreen::destroy() { eng::print(menu::kDestroyLine); }

}  // namespace tarnvik
