// libFuzzer's entry: the input goes to the one entry point this binary was built for, and any
// check the entry point reports as broken ends the run as a crash, with the input kept.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const tarnvik::fuzz::Target* target = tarnvik::fuzz::findTarget(TARNVIK_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", TARNVIK_FUZZ_TARGET);
        std::abort();
    }
    const std::string problem = target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: %s\n", TARNVIK_FUZZ_TARGET, problem.c_str());
        std::abort();
    }
    return 0;
}
