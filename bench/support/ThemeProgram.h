#pragma once

#include <string>

namespace benchsupport {

// The setting a theme benchmark runs in, as the host's process has it: the test zone's clock
// (UTC), warnings and errors logged only, the packaged pictures of the build.
void prepareThemeProgram();

// Builds the theme's layer as the host does, runs it in a new scene and draws warmUpFrames
// frames of frameTime, each ending with glFinish; false (nothing on stage) when it does not build.
bool showTheme(const std::string& root, int sceneType, int lockType, int warmUpFrames, float frameTime);

// Runs the benchmarks registered so far with the command line's options; the process status.
int runBenchmarks(int argc, char** argv);

}  // namespace benchsupport
