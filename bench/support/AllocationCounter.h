#pragma once
// Counts every heap allocation the process makes through operator new, so a benchmark can
// show that a steady frame makes none. Linking this file replaces the global operator new.

namespace benchsupport {

// operator new calls since the program started.
unsigned long long allocationCount();

// Called on every operator new after it is counted, with the address operator new was called
// from, so a benchmark can tell whose allocation it is or trace it. nullptr: none.
using AllocationObserver = void (*)(void* caller);
void setAllocationObserver(AllocationObserver observer);

}  // namespace benchsupport
