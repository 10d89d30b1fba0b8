#pragma once
// The named programs: the engine's defaults (built on first use) and any a caller adds.
// The cache holds one reference per program; nodes that use a program hold their own, so a
// purge never pulls a program from under a node — it only stops the cache from keeping it.
#include "engine/base/RefPtr.h"
#include "engine/render/GLProgram.h"

#include <map>
#include <string>

namespace eng {

class ShaderCache {
  public:
    static ShaderCache& getInstance();

    // nullptr (and a log line) for an unknown name; default programs are built when missing.
    GLProgram* getProgram(const std::string& key);
    void addProgram(GLProgram* program, const std::string& key);

    void loadDefaultShaders();
    // After a context loss: every live program (cached or only held by nodes) is rebuilt.
    void reloadDefaultShaders();
    // Drops the cache's references.
    void purge();

  private:
    ShaderCache() = default;
    GLProgram* createDefault(const std::string& key);

    std::map<std::string, RefPtr<GLProgram>> programs_;
};

}  // namespace eng
