#pragma once
// Small text helpers shared by the label registries and the task queue: the two-decimal
// position format the host expects, byte-wise lower-casing, and the comma-list reader that
// turns "r,g,b, r,g,b" texts into numbers one field at a time.
#include "engine/base/Color.h"

#include <cstddef>
#include <string>

// Every byte through tolower (UTF-8 sequences pass unchanged).
std::string lower(const std::string& text);
// value with "%0.2f" into buffer (size bytes, NUL included), which is returned; with a null
// buffer (or no room) an empty text.
const char* floatToString(float value, char* buffer, std::size_t size);
// Leading blanks, then at most one trailing blank, removed in place.
void trimParam(std::string& text);
// The leading integer of the text before the first delimiter (the first character of
// delimiters); text keeps what follows that delimiter, or becomes empty. 0 for an empty text.
int getFirstParam(std::string& text, const std::string& delimiters);
// The first three comma-separated numbers as red, green, blue (each cut to 8 bits).
eng::Color3B stringToRgbColor(std::string text);
