#pragma once
// Synthesised sound effects, written as 44.1 kHz 16-bit mono PCM WAV files.
#include <string>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

// Samples in -1..1 for the named file (a name from soundList()); empty when unknown.
std::vector<float> synthesise(const std::string& name);

bool writeWav(const std::string& path, const std::vector<float>& samples);

}  // namespace assetgen
