#pragma once
// A WAV file's samples converted to the format the mixer plays, into a buffer of their size.
//
// The mixer's own loader converts a whole sound in one buffer sized for its widest step (samples
// as 32-bit floats, in as many channels as the output has, before the rate changes), and keeps
// that buffer for as long as the sound is held: an 8-bit mono file of 16 MB held 128 MB, eight
// times what its samples take once mixed. Here the samples go through a stream converter a
// slice at a time instead, into a buffer no larger than the sound, and the file's bytes are let
// go as soon as the decoder has read them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/media/sound_file.h"

namespace eng {

struct MixedSamples {
    std::uint8_t* data = nullptr;  // from SDL_malloc: SDL_free lets it go
    std::size_t bytes = 0;         // whole frames of `out`
};

// The samples of the WAV file `file` (emptied once they are read) in `out`, at most `maxBytes` of
// them; none, with the reason in words that follow the file's name in `why`, when the file cannot
// be decoded or memory runs out.
MixedSamples mixWave(std::string& file, const MixFormat& out, std::uint64_t maxBytes, std::string* why);

// A sound of `bytes` in `format` lasts this many milliseconds.
double soundLengthMs(std::size_t bytes, const MixFormat& format);

}  // namespace eng
