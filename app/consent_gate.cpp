/*
 * Builds a full-screen gate with a document view and two buttons, and decides at start-up whether
 * it is needed. The gate is built hidden first; the decision then reads the settings file and
 * either takes the gate down and starts, or shows it and waits. Agreeing writes the same three
 * fields that the decision reads back on a later run. The settings record is shared by both paths.
 */
#include "app/consent_gate.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/records.h"
#include "app/web_view.h"
#include "engine/document/document_view.h"
#include "engine/media/font_lookup.h"
#include "engine/platform/engine.h"

namespace tarnvik {

namespace {

// A gate button: dims while pressed and acts when a touch ends over it, wherever it began.
void makeButton(const std::shared_ptr<eng::RectShape>& button, std::function<void()> act) {
    // The button holds this listener, so a strong pointer here would make the button keep itself
    // alive.
    std::weak_ptr<eng::RectShape> weak = button;
    button->addTouchListener([weak, act = std::move(act)](const eng::TouchEvent& e) {
        auto b = weak.lock();
        if (!b) return true;
        switch (e.phase) {
            case eng::TouchPhase::Began:
                b->alpha = 0.5;
                // Without focus, the phases of a press that slides off never come back here: the
                // button would stay dimmed for good.
                eng::input().watchTouch(e.id, [weak](const eng::TouchEvent&) {
                    if (auto pressed = weak.lock()) pressed->alpha = 1;
                });
                break;
            case eng::TouchPhase::Moved:
            case eng::TouchPhase::Cancelled: b->alpha = 1; break;
            case eng::TouchPhase::Ended:
                b->alpha = 1;
                act();
                break;
        }
        return true;
    });
}

}  // namespace

// Child order is drawing order, so the backdrop comes first and each label follows its button. If
// the document cannot be opened, the gate is still returned with both buttons working and a null
// document.
ConsentGate buildConsentGate(std::function<void()> onAgree) {
    auto& e = eng::engine();
    const double W = e.W(), H = e.H(), cx = W / 2, cy = H / 2;
    ConsentGate gate;
    gate.group = eng::newGroup(e.overlayLayer());
    gate.group->name = "consent_gate";
    gate.group->isVisible = false;
    auto& g = *gate.group;

    auto backdrop = eng::newRect(g, cx, cy, W, H);
    backdrop->setFill({0.2f, 0.2f, 0.2f, 1});
    auto heading = eng::newText(g, "Before using, you must accept the following conditions:", cx, 10, eng::kSystemFont, 16);
    heading->anchorY = 0;
    auto pale = eng::newRect(g, cx, cy, 0.8 * W, 0.55 * H);
    pale->setFill({1, 1, 1, 1});
    pale->alpha = 0.2;
    auto dark = eng::newRect(g, cx, cy, 0.8 * W, 0.55 * H);
    dark->setFill({0.1f, 0.1f, 0.1f, 1});
    dark->alpha = 0.7;

    // The centre is cx + 90 and the width 120, so the button spans cx + 30 to cx + 150 and rests
    // on the bottom edge. Cancel mirrors it, and the labels repeat the same centres.
    auto agree = eng::newRect(g, cx + 150 - 60, H - 50 + 25, 120, 50);
    agree->name = "consent_agree";
    agree->setFill({1, 0.5f, 0, 1});
    eng::newText(g, "Agree", cx + 90, H - 25, eng::kSystemFont, 24);
    auto cancel = eng::newRect(g, cx - 150 + 60, H - 50 + 25, 120, 50);
    cancel->name = "consent_cancel";
    cancel->setFill({0.8f, 0.8f, 0.8f, 1});
    eng::newText(g, "Cancel", cx - 90, H - 25, eng::kSystemFont, 24);

    std::string error;
    // The document's rectangle starts at its corner while the shapes are placed by their centre,
    // hence the half sizes taken off. On 480 x 320 it begins at (48, 72) and measures 384 x 176,
    // just covering the two panels.
    gate.document = e.openDocument(kConsentDocument, eng::Rect{cx - 0.4 * W, cy - 0.275 * H, 0.8 * W, 0.55 * H}, &error);
    if (gate.document) gate.document->setVisible(false);
    else eng::print("WARNING: " + std::string(kConsentDocument) + " cannot be shown: " + error);
    setWebView(gate.document);

    makeButton(cancel, [] { eng::engine().requestQuit(); });
    // The button belongs to the group, so a strong pointer to the group in its handler would form
    // a cycle that is never freed.
    std::weak_ptr<eng::Group> weakGroup = gate.group;
    std::weak_ptr<eng::DocumentView> weakDoc = gate.document;
    // The order matters: the gate is hidden and the fields are set before the save, and onAgree
    // comes last, so whatever it starts finds the acceptance in the record.
    makeButton(agree, [weakGroup, weakDoc, onAgree = std::move(onAgree)] {
        if (auto grp = weakGroup.lock()) grp->isVisible = false;
        if (auto doc = weakDoc.lock()) doc->setVisible(false);
        auto& s = ustawienia();
        s["pierwsze_uruchomienie"] = false;
        s["zaakceptowano_regulamin"] = true;
        s["regulamin_wersja"] = kTermsVersion;
        eng::store().save(s, kSettingsFile);
        onAgree();
    });
    return gate;
}

bool termsAccepted() {
    auto& s = ustawienia();
    std::vector<std::string> repeated;
    if (auto read = loadRecordFile(kSettingsFile, &repeated)) {
        // A field given twice records nothing: which of its values holds is no longer the
        // player's word, and acceptance must be unmistakable.
        auto once = [&](const char* key) { return std::find(repeated.begin(), repeated.end(), key) == repeated.end(); };
        // Copies just these three fields. One that is missing or repeated leaves the value already
        // in memory, and with an empty record that means not accepted.
        for (const char* key : {"pierwsze_uruchomienie", "zaakceptowano_regulamin", "regulamin_wersja"})
            if (auto it = read->find(key); it != read->end() && once(key)) s[key] = *it;
    }
    auto version = s.find("regulamin_wersja");
    auto accepted = s.find("zaakceptowano_regulamin");
    // The type tests must come before get, which throws on a value of another type. A version
    // stored as the number 4 instead of the text "4" therefore counts as not accepted.
    return version != s.end() && version->is_string() && version->get<std::string>() == kTermsVersion &&
           accepted != s.end() && accepted->is_boolean() && accepted->get<bool>();
}

void decideOnGate(ConsentGate& gate, const std::function<void()>& start) {
    if (termsAccepted()) {
        // The gate, its document and the shared web view pointer are all cleared before start
        // runs, so the game does not begin with the gate still over it.
        gate.group->removeSelf();
        if (gate.document) eng::engine().removeDocument(gate.document);
        gate.document.reset();
        setWebView(nullptr);
        start();
        return;
    }
    gate.group->isVisible = true;
    if (gate.document) gate.document->setVisible(true);
}

}  // namespace tarnvik
