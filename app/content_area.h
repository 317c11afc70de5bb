#pragma once
// The content area: the logical drawing size computed once from the screen's pixel size.
namespace tarnvik {

struct ContentArea {
    double shortSide = 0, longSide = 0;  // content units, never rounded
    double step = 1;                     // the scale step kept (1 also when cover scaling ran)
    bool cover = false;                  // cover scaling replaced the stepped result
    double W() const { return longSide; }   // drawn in landscape: W is the long side
    double H() const { return shortSide; }
};

// pw, ph: the screen held upright (pw the short side, ph the long side), in pixels.
ContentArea contentArea(double pw, double ph);
// For a screen of any orientation.
ContentArea contentAreaForScreen(double widthPx, double heightPx);

inline constexpr double kReferenceShort = 320, kReferenceLong = 480;
inline constexpr double kScaleSteps[] = {1, 1.5, 2, 3, 4, 6, 8};

}  // namespace tarnvik
