#pragma once
// One picture that shows every generated image, every pipe letter at its four
// rotations and a solved level-1 board with its pipe network, for looking over.
#include <string>

namespace assetgen {

bool renderContactSheet(const std::string& outPng, const std::string& zasobyDir);

}  // namespace assetgen
