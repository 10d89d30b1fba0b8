#pragma once
// Directory listing for the DIY merge: the names of the sub-directories of a directory, in the
// order the system lists them (not sorted). Symbolic links are not followed, so a link never
// counts as a sub-theme. The process's working directory is left alone.
#include <string_view>

namespace eng {
class Array;
}

namespace QM {

// Appends an engine string per sub-directory name ("." and ".." left out). False for an empty
// path or no array; a directory that cannot be opened writes "cannot open directory: PATH" to
// the standard error stream and counts as empty (true).
bool getSubDirectoryList(std::string_view directory, eng::Array* list);

// Whether a directory that does not exist at all gets that line too (the default). A theme
// without DIY sub-themes is the normal case, so a tool may keep its output for what is wrong;
// a path that exists but cannot be opened as a directory is written either way.
void setReportMissingDirectories(bool report);
bool reportsMissingDirectories();

}  // namespace QM
