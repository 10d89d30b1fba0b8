/*
 * Lower-cases text, formats floats and reads numbers out of delimited text. getFirstParam removes
 * each field it reads, so repeated calls on one string walk through its fields. stringToRgbColor
 * gets its three channels that way.
 */
#include "core/text/QMStringUtils.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>

std::string lower(const std::string& text) {
    std::string result(text);
    // The cast to unsigned char is needed because tolower is undefined for negative values other
    // than EOF.
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

const char* floatToString(float value, char* buffer, std::size_t size) {
    if (!buffer || size == 0) return "";
    std::snprintf(buffer, size, "%0.2f", static_cast<double>(value));
    return buffer;
}

void trimParam(std::string& text) {
    if (text.empty()) return;
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (!text.empty() && text.back() == ' ') text.pop_back();
}

int getFirstParam(std::string& text, const std::string& delimiters) {
    if (text.empty()) return 0;
    trimParam(text);
    std::string token;
    const std::size_t at = delimiters.empty() ? std::string::npos : text.find(delimiters.front());
    // With no delimiter left the rest is the last field; the swap empties text, so further calls
    // return 0.
    if (at == std::string::npos) {
        token.swap(text);
    } else {
        token = text.substr(0, at);
        text.erase(0, at + 1);
    }
    trimParam(token);
    // atoi's reading, without its undefined overflow: out-of-range numbers saturate.
    const long value = std::strtol(token.c_str(), nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// Works on its own copy, so the caller's string is not consumed. "255, 128" gives 255, 128, 0, and
// a field of 256 wraps to 0.
eng::Color3B stringToRgbColor(std::string text) {
    eng::Color3B colour;
    colour.r = static_cast<uint8_t>(getFirstParam(text, ","));
    colour.g = static_cast<uint8_t>(getFirstParam(text, ","));
    colour.b = static_cast<uint8_t>(getFirstParam(text, ","));
    return colour;
}
