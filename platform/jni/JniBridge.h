// JniBridge: the native library's side of the app's Java activity. Loaded
// by the activity (System.load / loadLibrary), it keeps the Java VM, hands
// the activity's two revive reports to the game, and answers the game's
// questions to the activity by calling its static methods.
//
// Owns: the JavaVM pointer, a global reference to the class loader that
// loaded the activity, per-thread attachment of native threads.
// Depends on: jni.h, app/Activity (installs a JniActivity as the current
// activity on load), app/NativeEntry (where the revive reports go).
// Decisions:
// - The activity's class path is a setting, not baked into symbol names:
//   "org/boatrace/app/GameActivity", or BOATRACE_ACTIVITY_CLASS when set
//   and not empty (read at load; dots are taken as slashes). The natives
//   nativeSuccess0(I)V and nativeCancel0(I)V are bound with RegisterNatives,
//   each on its own so a class declaring only one still gets it; the same C
//   function serves a static or an instance native.
// - Every call looks the class and the method up afresh and drops the local
//   class reference afterwards. FindClass from a thread the VM did not start
//   sees only the system class loader, which on a phone cannot see app
//   classes, so a failed FindClass falls back to the loader that loaded the
//   activity (kept at load).
// - Any Java exception (missing class or method, or one thrown by the Java
//   method itself) is cleared before returning to native code: a missing
//   class or method is "not found" (nullopt / false); a method that throws
//   is logged, and gameStart then counts as false.
// - A native thread that had to attach is detached when it ends.
// - JNI_OnLoad may run more than once (it is idempotent) and reports 1.4.
// - The test probes (tests/platform/jni) export JNI entries for test-only
//   Java classes; they are built only into the test copy of this library
//   (boatrace_native_test), never into the app's.
#pragma once
#include <jni.h>

#include <optional>
#include <string>

#include "app/Activity.h"

namespace jni {

constexpr const char* kDefaultActivityClass = "org/boatrace/app/GameActivity";

// The class path from the environment, or the default.
std::string activityClassPathFromEnvironment();

// Null before the library is loaded.
JavaVM* javaVm();

// The calling thread's JNIEnv, attaching the thread when needed; null
// without a VM or when attaching fails.
JNIEnv* currentEnv();

// A local reference to the class at path ("a/b/C"), or null with no Java
// exception left pending.
jclass findAppClass(JNIEnv* env, const std::string& path);

// The activity reached through JNI, by the class path given.
class JniActivity : public Activity {
public:
    explicit JniActivity(std::string classPath) : classPath_(std::move(classPath)) {}
    std::optional<bool> gameStart() override;
    bool vibrate() override;
    // The main menu's: static exitGame()V and moreGame()V.
    bool exitGame() override;
    bool moreGame() override;
    const std::string& classPath() const { return classPath_; }

private:
    // Looks up and calls the static name()V; false when it is not there.
    bool callStaticVoid(const char* name);
    std::string classPath_;
};

}  // namespace jni

extern "C" {
JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved);
}
