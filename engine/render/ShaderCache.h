#pragma once
// The named programs: the engine's defaults (built on first use) and any a caller adds.
// The cache holds one reference per program; nodes that use a program hold their own, so a
// purge never pulls a program from under a node — it only stops the cache from keeping it.
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"

#include <map>
#include <string>
#include <string_view>

namespace eng {

class ShaderCache {
  public:
    static ShaderCache& getInstance() {
        static ShaderCache instance;
        return instance;
    }

    // nullptr (and a log line) for an unknown name; default programs are built when missing.
    // Looked up without building a string: the batch asks for its default on every draw.
    GLProgram* getProgram(std::string_view key);
    // The batch's default program for textured quads (position, texture, colour) or plain ones
    // (position, colour), kept at hand: every batched quad without its own program asks.
    GLProgram* getBatchProgram(bool textured);
    void addProgram(GLProgram* program, const std::string& key);

    void loadDefaultShaders();
    // After a context loss: every live program (cached or only held by nodes) is rebuilt.
    void reloadDefaultShaders();
    // Drops the cache's references.
    void purge();

  private:
    ShaderCache() = default;
    GLProgram* createDefault(std::string_view key);

    std::map<std::string, RefPtr<GLProgram>, std::less<>> programs_;
    // What getProgram gave for the batch's defaults; forgotten whenever programs_ changes.
    GLProgram* batchPrograms_[2] = {nullptr, nullptr};
};

}  // namespace eng
