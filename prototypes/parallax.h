#pragma once
// The moving background of the prototype scenes: on every move of a board drag the background goes
// against the board by a fifth of the board's place, held within bounds around the board's centred
// place so that it never uncovers the screen's edge (it is 100 larger than the screen on each
// side). It follows where the finger put the board, not where the board's limit held it.
#include "engine/base/types.h"
#include "level/drag.h"

namespace tarnvik {

struct LevelState;

// Where the background goes when the finger has put the board at `followed`: `start` is the
// background's place when create drew it, `home` the board's centred place.
eng::Point parallaxPlace(eng::Point start, eng::Point home, eng::Point followed);

// The drag follower that moves the scene's background; with the "drag" printout among the
// layout's console printouts it first prints two lines a move: the background's y before the
// move, then the board's y as the finger put it.
DragFollower parallaxBackground(LevelState& s);

}  // namespace tarnvik
