#pragma once
// Reads XML property lists (the format of particle definition files) into engine values:
// <dict> becomes a Dictionary, <array> an Array, <string>/<date>/<data> a String (data keeps
// its base64 text), <integer> an Integer, <real> a Float, <true/>/<false/> a Bool.
// Malformed structure (a key without a value, a value without a key, nesting beyond a fixed
// depth) is a failure with a log line, never a partial result.
#include <string>
#include <string_view>

namespace eng {

class Dictionary;
class Ref;

class PropertyList {
  public:
    // The root object (autoreleased), or nullptr with a log line.
    static Ref* parseBuffer(std::string_view xml, const std::string& nameForLog = "property list");
    // The root must be a dictionary; the file is read through FileUtils (capped in size).
    static Dictionary* dictionaryWithContentsOfFile(const std::string& path);
    static Dictionary* dictionaryWithBuffer(std::string_view xml,
                                            const std::string& nameForLog = "property list");

    static constexpr std::size_t kMaxFileBytes = 64u << 20;
    static constexpr int kMaxDepth = 64;
};

}  // namespace eng
