// JniTestProbe: native methods of the test class org.boatrace.test.BridgeProbe,
// through which a Java test looks inside this library: it drives the frame
// queue, records which revive handler calls arrived, and asks the activity
// bridge questions from Java and from a native thread.
//
// Owns: the record of revive handler calls (only once a test asks for it).
// Depends on: JniBridge, app/Activity, app/NativeEntry, engine/core/EventQueue.
// Decisions: bound by the VM through their exported names, not registered;
// built only into the test copy of the native library.
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "app/Activity.h"
#include "app/NativeEntry.h"
#include "core/EventQueue.h"
#include "jni/JniBridge.h"

namespace {

std::mutex g_recordMutex;
std::string g_record;

void record(const char* what, int value) {
    std::lock_guard<std::mutex> lock(g_recordMutex);
    g_record += what + (" " + std::to_string(value)) + ";";
}

jint encode(std::optional<bool> answer) { return answer ? (*answer ? 1 : 0) : -1; }

std::string pathOf(JNIEnv* env, jstring path) {
    const char* chars = env->GetStringUTFChars(path, nullptr);
    std::string result = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(path, chars);
    return result;
}

// The current activity for a null path, otherwise a bridge to that class.
template <typename Call>
auto askActivity(JNIEnv* env, jstring path, Call call) {
    if (!path) return call(Activity::current());
    jni::JniActivity activity(pathOf(env, path));
    return call(activity);
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL Java_org_boatrace_test_BridgeProbe_onLoadVersion(JNIEnv*, jclass) {
    return JNI_OnLoad(jni::javaVm(), nullptr);
}

JNIEXPORT jboolean JNICALL Java_org_boatrace_test_BridgeProbe_currentIsJni(JNIEnv*, jclass) {
    return dynamic_cast<jni::JniActivity*>(&Activity::current()) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_org_boatrace_test_BridgeProbe_gameStart(JNIEnv* env, jclass, jstring path) {
    return askActivity(env, path, [](Activity& a) { return encode(a.gameStart()); });
}

JNIEXPORT jboolean JNICALL Java_org_boatrace_test_BridgeProbe_vibrate(JNIEnv* env, jclass, jstring path) {
    return askActivity(env, path, [](Activity& a) { return a.vibrate() ? JNI_TRUE : JNI_FALSE; });
}

JNIEXPORT jint JNICALL Java_org_boatrace_test_BridgeProbe_gameStartOnNewThread(JNIEnv*, jclass) {
    jint result = -2;
    std::thread([&result] { result = encode(Activity::current().gameStart()); }).join();
    return result;
}

JNIEXPORT void JNICALL Java_org_boatrace_test_BridgeProbe_recordRevives(JNIEnv*, jclass) {
    {
        std::lock_guard<std::mutex> lock(g_recordMutex);
        g_record.clear();
    }
    setReviveHandlers([](int v) { record("success", v); }, [](int v) { record("cancel", v); });
}

JNIEXPORT jint JNICALL Java_org_boatrace_test_BridgeProbe_pending(JNIEnv*, jclass) {
    return static_cast<jint>(engine::EventQueue::shared().pending());
}

// Runs the frame queue and returns the handler calls it made, "success 7;cancel -3;".
JNIEXPORT jstring JNICALL Java_org_boatrace_test_BridgeProbe_runPending(JNIEnv* env, jclass) {
    engine::EventQueue::shared().runPending();
    std::string arrived;
    {
        std::lock_guard<std::mutex> lock(g_recordMutex);
        arrived.swap(g_record);
    }
    return env->NewStringUTF(arrived.c_str());
}

}  // extern "C"
