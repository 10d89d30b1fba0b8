/*
 * Decodes base64 in one pass: a table built at compile time classifies each character, and sextets
 * collect in a group that is written out as three bytes whenever four have arrived. What remains
 * after the loop is checked against the padding before its bytes are added.
 */
#include "engine/particles/detail/Base64.h"

#include <array>

namespace eng {

namespace {

// The markers are negative so that they cannot collide with the sextet values 0 to 63.
constexpr int8_t kInvalid = -1;
constexpr int8_t kSpace = -2;
constexpr int8_t kPad = -3;

constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table) entry = kInvalid;
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    for (char c : {' ', '\t', '\r', '\n', '\f', '\v'}) table[static_cast<unsigned char>(c)] = kSpace;
    table['='] = kPad;
    return table;
}

constexpr std::array<int8_t, 256> kTable = makeTable();

bool fail(std::vector<uint8_t>& out) {
    out.clear();
    return false;
}

}  // namespace

bool base64Decode(std::string_view text, std::vector<uint8_t>& out) {
    out.clear();
    // Enough even for unpadded text: 7 characters reserve 1 * 3 + 2 = 5 bytes, exactly what they
    // decode to.
    out.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int filled = 0;  // sextets in the current group
    int padding = 0;
    for (char c : text) {
        int8_t value = kTable[static_cast<unsigned char>(c)];
        if (value == kSpace) continue;
        if (value == kInvalid) return fail(out);
        if (value == kPad) {
            if (++padding > 2) return fail(out);
            continue;
        }
        if (padding > 0) return fail(out);  // data after the padding
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++filled == 4) {
            out.push_back(static_cast<uint8_t>(group >> 16));
            out.push_back(static_cast<uint8_t>(group >> 8));
            out.push_back(static_cast<uint8_t>(group));
            group = 0;
            filled = 0;
        }
    }
    // A last group of 2 or 3 sextets carries 1 or 2 bytes; padding, when present, must fill it to 4.
    if (filled == 1) return fail(out);
    // Padding may be left out altogether but not be partial or surplus: "TQ" and "TQ==" both give
    // "M", while "TQ=" (2 + 1) and "TWFu=" (0 + 1) are refused.
    if (padding > 0 && filled + padding != 4) return fail(out);
    if (filled == 2) {
        out.push_back(static_cast<uint8_t>(group >> 4));
    } else if (filled == 3) {
        out.push_back(static_cast<uint8_t>(group >> 10));
        out.push_back(static_cast<uint8_t>(group >> 2));
    }
    return true;
}

}  // namespace eng
