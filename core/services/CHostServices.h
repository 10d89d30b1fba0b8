#pragma once
// The static Java methods the core calls on the render thread: engine initialised, the helper
// classes' named actions, the lock-screen activities and the font editor. A class or method the
// host does not have is skipped (the Java exception cleared): void calls do nothing, the string
// call gives "...", the boolean call false. Returned texts may be secrets (stored codes) and are
// never logged.
#include <jni.h>

#include <cstddef>
#include <string>
#include <vector>

class CHostServices {
  public:
    static constexpr const char* kMissingString = "...";

    // com/wq/fyr/extra/NativeCallbackCenter.onEngineInitialized(listener).
    static void onEngineInitialized(jobject listener);

    // co/quelm/extension/QMMethodHelper.
    static void runMethodGetVoid(const std::string& action, const std::vector<std::string>& args = {});
    static std::string runMethodGetString(const std::string& action,
                                          const std::vector<std::string>& args = {});
    static bool runMethodGetBoolean(const std::string& action, const std::vector<std::string>& args = {});
    // runMethodGetString for a stored secret (pattern, PIN): the text goes from the VM's chars
    // straight into buffer (at most capacity bytes; length is the text's whole length), with no
    // copy left anywhere else. False when the host has no such class or method (the "..." case).
    static bool runMethodGetSecret(const std::string& action, char* buffer, std::size_t capacity,
                                   std::size_t& length);
    // co/quelm/extension/QMInsideMethodHelper.runMethodGetVoid.
    static void runInsideMethodGetVoid(const std::string& action, const std::vector<std::string>& args = {});

    // com/wq/lockscreen/ActLockScreen: "end", "gotoquelm", "Vibrate", "VibrateShake", "openDialog".
    static void lockScreenAction(const char* method);
    // What the unlock controls ask the host for, by runMethodGetVoid or lockScreenAction alike
    // (both hosts take the same names): unlock, and a short vibration.
    static constexpr const char* kLockScreenFinish = "end";
    static constexpr const char* kLockScreenVibrate = "Vibrate";
    // co/quelm/vantor/ui/ActLockScreen.openDialog.
    static void vantorOpenDialog();
    // co/quelm/vantor/diy/font/combine/ActFontDiyCombine.reflashPosistion, fractions as "%f".
    static void reflashPosistion(float xFraction, float yFraction);

    // Tests watch the argument-less static calls (class, method) in the order they are made,
    // whether or not the host has the method. nullptr stops watching.
    using CallRecorder = void (*)(const char* className, const char* method);
    static void setCallRecorder(CallRecorder recorder);
};
