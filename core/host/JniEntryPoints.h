#pragma once
// The functions the library exports to its Java host: the load hook, the task natives of
// com.wq.fyr.extra.ResLoader, the engine renderer's natives, the wallpaper service's natives and
// one plain C clock. Each task native only packs its arguments into a task for the render thread.
#include <jni.h>

#include <cstdint>

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);

// Milliseconds since the epoch from the wall clock (seconds × 1000 + microseconds / 1000).
JNIEXPORT int64_t getCurrentTime();

}  // extern "C"
