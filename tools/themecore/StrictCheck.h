#pragma once
// --strict for render and shot: a job that ran fails after all (exit 1) when the theme has
// errors — an error line logged while the scene was built or shown (each names the record it
// came from as " (path:line)"), or an error lint finds in the theme, which goes to stderr as
// lint prints it. Without --strict the exit status is the job's own.
namespace themecore {

struct Job;

// The status to return: status itself, or kExitFailed with one line saying why when --strict
// was given, the job was done and the theme has errors.
int strictStatus(const Job& job, int status);

}  // namespace themecore
