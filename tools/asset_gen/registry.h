#pragma once
// Which drawing routine makes which file.
#include <map>
#include <string>

#include "canvas.h"

namespace assetgen {

// Keyed by the file name under zasoby/ (as in the manifest).
const std::map<std::string, DrawFn>& pictureRegistry();

}  // namespace assetgen
