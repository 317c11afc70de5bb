/*
 * Loads a level's sounds in two batches and lets them all go together; a sound added to either
 * batch must also join the list in releaseAll.
 */
#include "level/sounds.h"

#include "engine/platform/engine.h"

namespace tarnvik {

void LevelSounds::loadFirst() {
    auto& a = eng::audio();
    valve = a.load("zasoby/dzwiek_zawor_2.wav");
    steam = a.load("zasoby/para.wav");
    turn = a.load("zasoby/obrot_rura.wav");
    click = a.load("zasoby/dzwiek_przycisk_2.wav");
    complete = a.load("zasoby/dzwiek_poziom_ukonczony.wav");
}

void LevelSounds::loadLast() {
    auto& a = eng::audio();
    burst = a.load("zasoby/dzwiek_bum.wav");
    leak = a.load("zasoby/dzwiek_wyciek_petla.wav");
}

void LevelSounds::releaseAll() {
    auto& a = eng::audio();
    for (auto* s : {&valve, &steam, &turn, &click, &complete, &burst, &leak}) {
        // Passes over a handle that holds nothing, such as one not yet loaded.
        if (*s) a.release(*s);
        s->reset();
    }
}

}  // namespace tarnvik
