#pragma once
// The information screen `menu_info`: the read-me and the privacy policy in a web view, chosen
// by two tabs in the title bar; the privacy policy on entry.
#include <memory>
#include <string>

#include "engine/media/audio.h"
#include "engine/scene/display.h"
#include "engine/scene/scenes.h"

namespace tarnvik {

class InfoScreen : public eng::Scene {
public:
    InfoScreen();
    void create(eng::Group& view, const eng::Params& params) override;
    void show(eng::Phase phase, const eng::Params& params) override;
    void hide(eng::Phase phase) override;
    void destroy() override;

private:
    void choose(bool readme);

    // The document named by the tabs: a tab tapped while the screen still comes in is not undone
    // when the screen's "did" show loads the first document.
    const std::string& chosenDocument() const { return readmeChosen_ ? przeczytaj_to_dok : polityka_prywatnosci_dok; }

    std::string przeczytaj_to_dok, polityka_prywatnosci_dok;
    bool readmeChosen_ = false;
    eng::SoundHandle click_;
    std::weak_ptr<eng::Text> readmeDark_, privacyDark_, policyDark_;
};

}  // namespace tarnvik
