/*
 * Connects a Java activity and the game in both directions. Loading the library stores the VM,
 * keeps the activity's class loader, binds the native callbacks and installs the objects the game
 * asks. A later question from the game gets the thread's JNIEnv, finds the class, then the method,
 * and calls it, clearing any Java exception on the way. The VM pointer and the loader are shared
 * by all threads, while the duty to detach is kept per thread.
 */
#include "jni/JniBridge.h"

#include <atomic>
#include <cstdlib>
#include <memory>

#include "base/Log.h"
#include "app/NativeEntry.h"
#include "jni/JniHostSdk.h"

namespace jni {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};
// Published after g_loadClass is set; kept until the library unloads.
std::atomic<jobject> g_loader{nullptr};
// Plain, not atomic: findAppClass uses it only after reading a non-null g_loader, and g_loader is
// stored after this is written, so the reader sees the finished value.
jmethodID g_loadClass = nullptr;

// Detaches a native thread we attached, when that thread ends.
struct Attachment {
    // Stays null on threads that were attached before they came here, so the destructor leaves
    // those attached.
    JavaVM* vm = nullptr;
    ~Attachment() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Attachment t_attachment;

// Drops a local class reference on every way out.
class LocalClass {
public:
    LocalClass(JNIEnv* env, jclass cls) : env_(env), cls_(cls) {}
    ~LocalClass() {
        if (cls_) env_->DeleteLocalRef(cls_);
    }
    // A copy would delete the same local reference a second time.
    LocalClass(const LocalClass&) = delete;
    LocalClass& operator=(const LocalClass&) = delete;
    jclass get() const { return cls_; }

private:
    JNIEnv* env_;
    jclass cls_;
};

// The static method, or null with the NoSuchMethodError cleared.
jmethodID staticMethod(JNIEnv* env, jclass cls, const char* name, const char* signature) {
    jmethodID id = env->GetStaticMethodID(cls, name, signature);
    // Most JNI calls are not allowed while an exception is pending, so it must go before the
    // caller carries on.
    if (!id) env->ExceptionClear();
    return id;
}

void JNICALL onSuccess0(JNIEnv*, jobject, jint value) { nativeSuccess0(static_cast<int>(value)); }
void JNICALL onCancel0(JNIEnv*, jobject, jint value) { nativeCancel0(static_cast<int>(value)); }

// Keeps the loader of the activity's class, for threads FindClass cannot serve.
void keepLoader(JNIEnv* env, jclass activity) {
    // A repeated load keeps the first loader; storing another would lose the only handle to the
    // earlier global reference.
    if (g_loader.load()) return;
    jobject loader = nullptr;
    jclass classClass = env->FindClass("java/lang/Class");
    jmethodID getLoader =
        classClass ? env->GetMethodID(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;") : nullptr;
    // The class is itself a Java object here: getClassLoader is an instance method of
    // java.lang.Class, called on the activity's class.
    if (getLoader) loader = env->CallObjectMethod(activity, getLoader);
    // One check covers three failures: Class not found, getClassLoader not found, or the call
    // throwing.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        loader = nullptr;
    }
    // A null loader is the bootstrap one, which FindClass sees anyway.
    if (loader) {
        jclass loaderClass = env->GetObjectClass(loader);
        g_loadClass = env->GetMethodID(loaderClass, "loadClass", "(Ljava/lang/String;)Ljava/lang/Class;");
        if (g_loadClass) {
            // A local reference is valid only on this thread and until this native call returns.
            // Other threads need the global one.
            g_loader.store(env->NewGlobalRef(loader));
        } else {
            env->ExceptionClear();
        }
        env->DeleteLocalRef(loaderClass);
        env->DeleteLocalRef(loader);
    }
    if (classClass) env->DeleteLocalRef(classClass);
}

void registerNatives(JNIEnv* env, jclass activity, const std::string& path) {
    const JNINativeMethod methods[] = {
        {const_cast<char*>("nativeSuccess0"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&onSuccess0)},
        {const_cast<char*>("nativeCancel0"), const_cast<char*>("(I)V"), reinterpret_cast<void*>(&onCancel0)},
    };
    for (const JNINativeMethod& method : methods) {
        if (env->RegisterNatives(activity, &method, 1) != JNI_OK) {
            // A failed registration leaves a Java error pending. It is cleared so the next method
            // can still be registered, and the load goes on.
            env->ExceptionClear();
            engine::logLine("jni: %s has no native %s(int); its revive reports cannot arrive", path.c_str(),
                            method.name);
        }
    }
}

}  // namespace

std::string activityClassPathFromEnvironment() {
    const char* value = std::getenv("BOATRACE_ACTIVITY_CLASS");
    std::string path = value && *value ? value : kDefaultActivityClass;
    for (char& c : path) {
        if (c == '.') c = '/';
    }
    return path;
}

JavaVM* javaVm() { return g_vm.load(); }

JNIEnv* currentEnv() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    // Three outcomes: an attached thread gets its env at once, a detached one is attached below,
    // and any other state, such as an unsupported version, gives null.
    jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) return nullptr;
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the desktop JDK's as void**, so each
    // needs its own call.
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
#else
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) return nullptr;
#endif
    // Set only after an attach made here, which arms the detach at thread end. Later calls on this
    // thread get JNI_OK above and reuse the attachment.
    t_attachment.vm = vm;
    return env;
}

jclass findAppClass(JNIEnv* env, const std::string& path) {
    jclass cls = env->FindClass(path.c_str());
    if (cls) return cls;
    // The failed lookup left an exception pending, and the loader call below cannot be made with
    // it.
    env->ExceptionClear();

    jobject loader = g_loader.load();
    if (!loader) return nullptr;
    // loadClass wants the dotted name where FindClass wants slashes:
    // "org/boatrace/app/GameActivity" becomes "org.boatrace.app.GameActivity".
    std::string dotted = path;
    for (char& c : dotted) {
        if (c == '/') c = '.';
    }
    jstring name = env->NewStringUTF(dotted.c_str());
    if (!name) {
        env->ExceptionClear();
        return nullptr;
    }
    jobject found = env->CallObjectMethod(loader, g_loadClass, name);
    // Deleting a local reference is among the few calls permitted with an exception pending, so it
    // can precede the check and covers both outcomes.
    env->DeleteLocalRef(name);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return nullptr;
    }
    // The caller owns this local reference; the methods below give it to LocalClass. On a native
    // thread there is no return to Java that would free it.
    return static_cast<jclass>(found);
}

std::optional<bool> JniActivity::gameStart() {
    JNIEnv* env = currentEnv();
    if (!env) return std::nullopt;
    LocalClass cls(env, findAppClass(env, classPath_));
    if (!cls.get()) return std::nullopt;
    jmethodID method = staticMethod(env, cls.get(), "gameStart", "()Z");
    if (!method) return std::nullopt;
    jboolean answer = env->CallStaticBooleanMethod(cls.get(), method);
    // After a throw the returned value means nothing, so the exception is looked at before answer
    // is.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::logLine("jni: %s.gameStart threw; counted as false", classPath_.c_str());
        return false;
    }
    return answer == JNI_TRUE;
}

bool JniActivity::vibrate() { return callStaticVoid("Vibrate"); }

// [SECTION] main menu: exit flow and more-games page
bool JniActivity::exitGame() { return callStaticVoid("exitGame"); }
bool JniActivity::moreGame() { return callStaticVoid("moreGame"); }

// False means the call could not be made: no env, no class or no such method. A method that ran
// and threw still gives true, because it was there.
bool JniActivity::callStaticVoid(const char* name) {
    JNIEnv* env = currentEnv();
    if (!env) return false;
    LocalClass cls(env, findAppClass(env, classPath_));
    if (!cls.get()) return false;
    jmethodID method = staticMethod(env, cls.get(), name, "()V");
    if (!method) return false;
    env->CallStaticVoidMethod(cls.get(), method);
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::logLine("jni: %s.%s threw", classPath_.c_str(), name);
    }
    return true;
}

}  // namespace jni

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    JNIEnv* env = nullptr;
    // The VM refuses to load the library when JNI_ERR comes back, and nothing has been stored yet
    // at this point.
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) return JNI_ERR;
    jni::g_vm.store(vm);

    const std::string path = jni::activityClassPathFromEnvironment();
    // Here FindClass uses the loader of the class that loads this library.
    jclass activity = env->FindClass(path.c_str());
    if (activity) {
        jni::keepLoader(env, activity);
        jni::registerNatives(env, activity, path);
        env->DeleteLocalRef(activity);
    } else {
        env->ExceptionClear();
        engine::logLine("jni: activity class %s not found; its revive reports cannot arrive", path.c_str());
    }
    // Installed even when the class was not found above, since each call looks it up again and may
    // succeed later.
    Activity::setCurrent(std::make_unique<jni::JniActivity>(path));
    HostSdk::setCurrent(std::make_unique<jni::JniHostSdk>(jni::hostSdkClassPathFromEnvironment()));
    return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void*) {
    Activity::setCurrent(nullptr);
    HostSdk::setCurrent(nullptr);
    JNIEnv* env = nullptr;
    // The exchange empties the shared pointer before the reference is deleted, so a later lookup
    // finds null, not a dead reference.
    jobject loader = jni::g_loader.exchange(nullptr);
    if (loader && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK) {
        env->DeleteGlobalRef(loader);
    }
    // Cleared last; from here currentEnv returns null and calls through it report "not found".
    jni::g_vm.store(nullptr);
}
