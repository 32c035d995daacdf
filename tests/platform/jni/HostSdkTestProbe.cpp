// HostSdkTestProbe: native methods of the test class
// org.boatrace.test.HostSdkProbe, through which a Java test calls the
// runner's host-class bridge and the game's bridge functions.
//
// Depends on: JniHostSdk, runner/HostSdk, runner/Pay, base/Log.
// Decisions: bound by the VM through their exported names, not registered;
// built only into the test copy of the native library.
#include <jni.h>

#include <mutex>
#include <string>
#include <thread>

#include "base/Log.h"
#include "jni/JniHostSdk.h"
#include "runner/HostSdk.h"
#include "runner/Pay.h"

namespace {

std::string stringOf(JNIEnv* env, jstring text) {
    if (!text) return "";
    const char* chars = env->GetStringUTFChars(text, nullptr);
    std::string result = chars ? chars : "";
    if (chars) env->ReleaseStringUTFChars(text, chars);
    return result;
}

jint callOn(HostSdk& host, const std::string& method) {
    if (method == "exitGame") return host.exitGame() ? 1 : 0;
    if (method == "moreGame") return host.moreGame() ? 1 : 0;
    if (method == "about") return host.about() ? 1 : 0;
    if (method == "isJniMusicOpen") {
        std::optional<bool> answer = host.isJniMusicOpen();
        return answer ? (*answer ? 1 : 0) : -1;
    }
    return -2;
}

}  // namespace

extern "C" {

JNIEXPORT jboolean JNICALL Java_org_boatrace_test_HostSdkProbe_currentIsJni(JNIEnv*, jclass) {
    return dynamic_cast<jni::JniHostSdk*>(&HostSdk::current()) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_org_boatrace_test_HostSdkProbe_currentClassPath(JNIEnv* env, jclass) {
    auto* host = dynamic_cast<jni::JniHostSdk*>(&HostSdk::current());
    return env->NewStringUTF(host ? host->classPath().c_str() : "");
}

JNIEXPORT jint JNICALL Java_org_boatrace_test_HostSdkProbe_call(JNIEnv* env, jclass, jstring method, jstring path) {
    if (!path) return callOn(HostSdk::current(), stringOf(env, method));
    jni::JniHostSdk host(stringOf(env, path));
    return callOn(host, stringOf(env, method));
}

JNIEXPORT jint JNICALL Java_org_boatrace_test_HostSdkProbe_callOnNewThread(JNIEnv* env, jclass, jstring method) {
    const std::string name = stringOf(env, method);
    jint result = -3;
    std::thread([&] { result = callOn(HostSdk::current(), name); }).join();
    return result;
}

JNIEXPORT jstring JNICALL Java_org_boatrace_test_HostSdkProbe_bridge(JNIEnv* env, jclass, jstring function) {
    const std::string name = stringOf(env, function);
    std::mutex mutex;
    std::string lines;
    engine::setLogSink([&](const std::string& line) {
        std::lock_guard<std::mutex> lock(mutex);
        lines += line + ";";
    });
    std::string answer;
    if (name == "exitGame") exitGame();
    if (name == "moreGame") moreGame();
    if (name == "about") about();
    if (name == "isOpenMusic") answer = isOpenMusic() ? "=true" : "=false";
    engine::setLogSink(nullptr);
    return env->NewStringUTF((lines + answer).c_str());
}

}  // extern "C"
