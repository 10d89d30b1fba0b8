#pragma once
// Directory listing for the text-description registry: the names of the regular files of a
// directory, in the order the system lists them. Symbolic links are not followed, so a link
// to a file does not count.
#include <string_view>

namespace eng {
class Array;
}

namespace QM {

// Appends an engine string per regular file name. False when the directory cannot be opened
// (or there is no array).
bool getDirectoryFileList(std::string_view directory, eng::Array* list);

}  // namespace QM
