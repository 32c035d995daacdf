/*
 * Answers the runner's host questions by calling static Java methods on a configurable class. Each
 * call gets the thread's JNIEnv from the bridge, builds a StaticMethod that holds the class
 * reference for the length of the call, and checks for a Java exception before using the result.
 * No class or method is remembered between calls.
 */
#include "jni/JniHostSdk.h"

#include <cstdlib>

#include "base/Log.h"
#include "jni/JniBridge.h"

namespace jni {
namespace {

// The class and one of its static methods, looked up for one call; the
// local class reference is dropped on every way out.
class StaticMethod {
public:
    StaticMethod(JNIEnv* env, const std::string& classPath, const char* name, const char* signature)
        : env_(env), cls_(findAppClass(env, classPath)) {
        // id_ then stays null, so found() is false for a missing class as well as for a missing
        // method.
        if (!cls_) return;
        id_ = env->GetStaticMethodID(cls_, name, signature);
        if (!id_) env->ExceptionClear();
    }
    ~StaticMethod() {
        if (cls_) env_->DeleteLocalRef(cls_);
    }
    // Two copies would both delete the one local reference.
    StaticMethod(const StaticMethod&) = delete;
    StaticMethod& operator=(const StaticMethod&) = delete;

    bool found() const { return id_ != nullptr; }
    jclass cls() const { return cls_; }
    jmethodID id() const { return id_; }

private:
    JNIEnv* env_;
    jclass cls_;
    jmethodID id_ = nullptr;
};

// True when the call threw (the exception is then logged and cleared).
bool threw(JNIEnv* env, const std::string& classPath, const char* name) {
    // To be asked right after the call: until the exception is cleared, even the next JNI lookup
    // is off limits.
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    engine::logLine("jni: %s.%s threw", classPath.c_str(), name);
    return true;
}

}  // namespace

std::string hostSdkClassPathFromEnvironment() {
    const char* value = std::getenv("BOATRACE_HOSTSDK_CLASS");
    std::string path = value && *value ? value : kDefaultHostSdkClass;
    for (char& c : path) {
        if (c == '.') c = '/';
    }
    return path;
}

bool JniHostSdk::callStaticVoid(const char* name) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    StaticMethod method(env, classPath_, name, "()V");
    if (!method.found()) return false;
    env->CallStaticVoidMethod(method.cls(), method.id());
    // The answer is ignored on purpose of the return value: true says the method exists and was
    // called, not that it finished.
    threw(env, classPath_, name);
    return true;
}

std::optional<bool> JniHostSdk::isJniMusicOpen() {
    JNIEnv* env = currentEnv();
    if (!env) return std::nullopt;
    StaticMethod method(env, classPath_, "isJniMusicOpen", "()Z");
    if (!method.found()) return std::nullopt;
    jboolean answer = env->CallStaticBooleanMethod(method.cls(), method.id());
    // Checked before answer is read, as a throwing call returns no usable value. False here
    // differs from nullopt, which says there was nothing to ask.
    if (threw(env, classPath_, "isJniMusicOpen")) return false;
    return answer == JNI_TRUE;
}

}  // namespace jni
