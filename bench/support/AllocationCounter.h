#pragma once
// Counts every heap allocation the process makes through operator new, so a benchmark can
// show that a steady frame makes none. Linking this file replaces the global operator new.

namespace benchsupport {

// operator new calls since the program started.
unsigned long long allocationCount();

}  // namespace benchsupport
