// asset_gen OUT_DIR                       writes every picture and sound into OUT_DIR
// asset_gen --contact-sheet OUT.png DIR   renders the pictures found in DIR onto one sheet
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "contact_sheet.h"
#include "manifest.h"
#include "registry.h"
#include "sounds.h"

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// One output file. run returns false or throws on failure, and it may execute on a worker thread
// at the same time as other jobs.
struct Job {
    std::string label;
    double cost;  // rough pixel count, to start the largest jobs first
    std::function<bool()> run;
};

// Sorts the caller's vector in place, then lets the workers draw from it. A failed job does not
// stop the others; the result is true only if all of them succeeded.
bool runAll(std::vector<Job>& jobs) {
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.cost > b.cost; });
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    std::mutex logMutex;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one worker. A worker ends when its
        // index reaches the job count.
        for (size_t i = next++; i < jobs.size(); i = next++) {
            // Stays false when run throws, so the shared report below also covers exceptions. An
            // exception that left the thread function would terminate the program.
            bool done = false;
            try {
                done = jobs[i].run();
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "asset_gen: %s: %s\n", jobs[i].label.c_str(), e.what());
            }
            if (!done) {
                std::lock_guard<std::mutex> lock(logMutex);
                std::fprintf(stderr, "asset_gen: could not write %s\n", jobs[i].label.c_str());
                ok = false;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; at least one worker is needed.
    const unsigned n = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i) pool.emplace_back(worker);
    // All threads must finish before ok is read and before the locals they hold by reference go
    // away.
    for (auto& t : pool) t.join();
    return ok;
}

// Returns the process exit code. The whole job list is built and checked first, so no picture or
// sound is written if a drawing is missing.
int generate(const fs::path& out) {
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "asset_gen: cannot create %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    const auto& registry = pictureRegistry();
    const auto entries = imageList();
    std::vector<Job> jobs;
    for (const ImageEntry& entry : entries) {
        const auto it = registry.find(entry.name);
        if (it == registry.end()) {
            std::fprintf(stderr, "asset_gen: nothing draws %s\n", entry.name.c_str());
            return 1;
        }
        const bool jpeg = entry.name.ends_with(".jpg");
        // Doubling gives scales 1, 2 and 4 for a maxScale of 4.
        for (int scale = 1; scale <= entry.maxScale; scale *= 2) {
            const std::string path = (out / variantName(entry.name, scale)).string();
            // The job holds a reference to the registry's own function object, which outlives
            // runAll. The loop's entry and path are copied, since they are gone by the time the
            // job runs.
            const DrawFn& draw = it->second;
            // A 640 x 512 picture at scale 4 costs 5242880, while an 80 x 80 one costs 102400 and
            // so starts after the sounds at 200000.
            jobs.push_back({variantName(entry.name, scale), double(entry.w) * entry.h * scale * scale,
                            [entry, scale, path, jpeg, &draw] {
                                Canvas c(entry.w, entry.h, scale);
                                draw(c);
                                return jpeg ? writeJpeg(c.surface(), path, 90) : writePng(c.surface(), path);
                            }});
        }
    }
    for (const SoundEntry& s : soundList()) {
        const std::string path = (out / s.name).string();
        jobs.push_back({s.name, 2e5, [s, path] {
                            const auto samples = synthesise(s.name);
                            return !samples.empty() && writeWav(path, samples);
                        }});
    }
    // Every listed name was found above, so a difference here points to a drawing the list lacks
    // or a name listed twice.
    if (registry.size() != entries.size()) {
        std::fprintf(stderr, "asset_gen: %zu drawings for %zu listed pictures\n", registry.size(), entries.size());
        return 1;
    }
    return runAll(jobs) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    if (IMG_Init(IMG_INIT_JPG | IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "asset_gen: SDL_image: %s\n", IMG_GetError());
        return 1;
    }
    // Fontconfig is set up once here, before any thread draws text.
    {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
        cairo_t* cr = cairo_create(s);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
        cairo_text_extents_t e;
        cairo_text_extents(cr, "0", &e);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
    int rc;
    if (argc == 4 && std::string(argv[1]) == "--contact-sheet") {
        rc = renderContactSheet(argv[2], argv[3]) ? 0 : 1;
    } else if (argc == 2) {
        rc = generate(argv[1]);
        const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (rc == 0) std::printf("asset_gen: wrote %s in %.1f s\n", argv[1], secs);
    } else {
        std::fprintf(stderr, "usage: asset_gen OUT_DIR | asset_gen --contact-sheet OUT.png ZASOBY_DIR\n");
        // Wrong usage exits with 2, failed work with 1.
        rc = 2;
    }
    IMG_Quit();
    return rc;
}
