#pragma once
// Base64 decoding for pictures embedded in particle definition files. Editors wrap the text
// in lines and indent it, so white space anywhere is skipped; anything else outside the
// alphabet makes the text invalid.
#include <cstdint>
#include <string_view>
#include <vector>

namespace eng {

// False (and out empty) for a character outside the alphabet, data after padding, or a
// length that cannot be base64. The output is never larger than 3/4 of the input.
bool base64Decode(std::string_view text, std::vector<uint8_t>& out);

}  // namespace eng
