#pragma once

namespace benchsupport {

// The setting a theme benchmark runs in, as the host's process has it: the test zone's clock
// (UTC), warnings and errors logged only, the packaged pictures of the build.
void prepareThemeProgram();

// Runs the benchmarks registered so far with the command line's options; the process status.
int runBenchmarks(int argc, char** argv);

}  // namespace benchsupport
