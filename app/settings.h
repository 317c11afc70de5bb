#pragma once
// Build-time settings (CMake cache variables). Identifiers are settings, never literals in code.
namespace tarnvik {

inline constexpr const char* kAppName = "Tarnvik";
inline constexpr const char* kVersion = TARNVIK_VERSION;
inline constexpr const char* kBuildMode = "release";
inline constexpr const char* kPackageId = TARNVIK_PACKAGE_ID;
inline constexpr const char* kAdAppId = TARNVIK_AD_APP_ID;
inline constexpr const char* kInterstitialUnit = TARNVIK_AD_INTERSTITIAL_UNIT;
inline constexpr const char* kBannerUnit = TARNVIK_AD_BANNER_UNIT;

inline constexpr double kFramesPerSecond = 60;
// Image variants by pixels per content unit (the engine applies them).
inline constexpr double kVariant2x = 1.1, kVariant4x = 2.1;

}  // namespace tarnvik
