#pragma once
// Saves what the running scene shows to a picture file at a host-given path. The format comes
// from the extension (".png", ".jpg", ".jpeg", any case); the picture is written beside the
// target under a temporary name and renamed, so a reader never sees half a file.
#include <string>

namespace Screenshot {

enum class Format { None, Png, Jpeg };

Format formatForPath(const std::string& path);
// False with a log line when the extension is unknown, the directory is not writable or the
// picture could not be rendered or written; nothing is left behind then.
bool save(const std::string& path);

}  // namespace Screenshot
