#pragma once
// The consent gate: nothing of the game starts before the current terms version is accepted.
#include <functional>
#include <memory>

#include "engine/scene/display.h"

namespace eng {
class DocumentView;
}

namespace tarnvik {

inline constexpr const char* kTermsVersion = "4";
inline constexpr const char* kConsentDocument = "privacy_policy.html";

struct ConsentGate {
    std::shared_ptr<eng::Group> group;
    std::shared_ptr<eng::DocumentView> document;  // null when the document could not be opened
};

// Builds the gate (above every scene) and its web view, both hidden. Cancel asks to quit; Agree
// hides the gate, records the acceptance, writes the settings file and calls `onAgree`.
ConsentGate buildConsentGate(std::function<void()> onAgree);

// Reads the settings file into the settings record; true when it records the current terms
// version as accepted.
bool termsAccepted();

// The decision: when the terms are accepted, the gate and its web view go and `start` runs at
// once; otherwise both are shown and wait for a choice.
void decideOnGate(ConsentGate& gate, const std::function<void()>& start);

}  // namespace tarnvik
