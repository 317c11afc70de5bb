/*
 * Shows one of two local documents in a web view that lives only while the screen does. Create
 * opens it empty, the "did" show loads the chosen document, and a tab tap recolours the tabs and
 * loads the other choice through the same request. readmeChosen_ is the single record of the
 * choice, so both paths agree. Hide takes the web view away and clears the shared pointer to it.
 */
#include "menus/info_screen.h"

#include "app/records.h"
#include "app/web_view.h"
#include "engine/document/document_view.h"
#include "engine/media/resources.h"
#include "engine/platform/engine.h"
#include "menus/menu_frame.h"

namespace tarnvik {

namespace {

const eng::Color kWhite{1, 1, 1, 1};

// Draws the text twice, the pale copy 2 units lower and beneath, for a raised look. The dark copy
// is returned because it is the one that changes colour and can take the tap.
std::shared_ptr<eng::Text> tab(eng::Group& view, const std::string& text, double size, double x, double paleY,
                               eng::Color darkColor) {
    auto pale = eng::newText(view, text, x, paleY, menu::kFont, size);
    pale->anchorX = 0;
    pale->alpha = 0.25;
    auto dark = eng::newText(view, text, x, paleY - 2, menu::kFont, size);
    dark->anchorX = 0;
    dark->alpha = 0.8;
    dark->color = darkColor;
    return dark;
}

void request(const std::string& document) {
    // With no web view, because none could be opened or hide has already run, the request is
    // dropped.
    if (auto v = webView()) v->load(eng::resources().path(document).string());
}

}  // namespace

InfoScreen::InfoScreen() { obtainLanguage(); }

void InfoScreen::create(eng::Group& view, const eng::Params&) {
    using namespace menu;
    click_ = eng::audio().load(kClickSound);
    backdrop(view);
    background(view, "zasoby/tlo_gra_3.jpg", -1.5);

    przeczytaj_to_dok = "readme.html";
    polityka_prywatnosci_dok = "privacy_policy.html";
    // Must agree with the starting colours below, where README is grey and PRIVACY and POLICY are
    // white, the colour of the chosen tab.
    readmeChosen_ = false;

    eng::Rect rect{cx() - 0.4 * W(), cy() - 0.275 * H(), 0.8 * W(), 0.55 * H()};
    // Empty until the screen has come in and asks for its first document. It lies in the
    // screen's view, so that it slides with the panel beneath it when a tab is tapped early.
    auto document = eng::engine().openEmptyDocument(rect);
    if (document) document->follow(view.shared_from_this());
    setWebView(document);

    borderColumn(view);
    titleBar(view);

    auto readme = tab(view, "README", 24, 200, 25, kTitleGrey);
    readme->name = "tab_readme";
    auto privacy = tab(view, "PRIVACY", 20, 80, 20, kWhite);
    privacy->name = "tab_privacy";
    auto policy = tab(view, "POLICY", 20, 80, 40, kWhite);
    policy->name = "tab_policy";
    readmeDark_ = readme;
    privacyDark_ = privacy;
    policyDark_ = policy;
    readme->addTapListener([this](const eng::TapEvent&) {
        choose(true);
        return true;
    });
    privacy->addTapListener([this](const eng::TapEvent&) {
        choose(false);
        return true;
    });

    backButton(view, click_, {"menu_ekran_start", eng::Effect::SlideLeft, 1000});

    auto light = eng::newRect(view, cx(), cy(), rect.w, rect.h);
    light->alpha = 0.2;
    light->name = "document_panel";
    auto dark = eng::newRect(view, cx(), cy(), rect.w, rect.h);
    dark->setFill(kTitleGrey);
    dark->alpha = 0.7;
}

void InfoScreen::choose(bool readme) {
    menu::click(click_);
    auto r = readmeDark_.lock(), p = privacyDark_.lock(), q = policyDark_.lock();
    // The texts are held weakly, so the listeners do not keep them alive; if one is gone, neither
    // the colours nor the choice change.
    if (!r || !p || !q) return;
    r->color = readme ? kWhite : menu::kTitleGrey;
    // PRIVACY and POLICY are two lines of one tab, so they change colour together.
    p->color = q->color = readme ? menu::kTitleGrey : kWhite;
    readmeChosen_ = readme;
    request(chosenDocument());
}

void InfoScreen::show(eng::Phase phase, const eng::Params&) {
    // Loading waits until the screen has come in. A tab tapped earlier has already set
    // readmeChosen_, so this loads the same document again instead of the default.
    if (phase != eng::Phase::Did) return;
    request(chosenDocument());
}

void InfoScreen::hide(eng::Phase phase) {
    if (phase != eng::Phase::Will) return;
    // Gone before the slide out starts, so it never lies over the next screen.
    if (auto v = webView()) eng::engine().removeDocument(v);
    // Cleared after the removal, which still needs the pointer; from here on request() finds no
    // view and does nothing.
    setWebView(nullptr);
}

void InfoScreen::destroy() { eng::print(menu::kDestroyLine); }

}  // namespace tarnvik
