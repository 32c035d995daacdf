// JniHostSdk: the runner's host class reached through JNI: its static
// exitGame()V, moreGame()V, about()V and isJniMusicOpen()Z.
//
// Owns: the class path it calls. Depends on: JniBridge (the VM, the calling
// thread's JNIEnv, the app class lookup), runner/HostSdk, base/Log.
// Decisions:
// - The class path is a setting: "org/boatrace/app/HostSdk", or
//   BOATRACE_HOSTSDK_CLASS when set and not empty (read at load; dots are
//   taken as slashes). JNI_OnLoad installs a JniHostSdk on it.
// - Every call looks the class and the method up afresh (through the app's
//   class loader when FindClass cannot see it) and drops the local class
//   reference afterwards, so a host class loaded late is still found.
// - A missing class or method is "not found" (false, nullopt), its Java
//   exception cleared. A method that throws counts as found, is logged and
//   cleared; isJniMusicOpen then answers false.
#pragma once
#include <string>

#include "runner/HostSdk.h"

namespace jni {

constexpr const char* kDefaultHostSdkClass = "org/boatrace/app/HostSdk";

// The class path from the environment, or the default.
std::string hostSdkClassPathFromEnvironment();

class JniHostSdk : public HostSdk {
public:
    explicit JniHostSdk(std::string classPath) : classPath_(std::move(classPath)) {}
    bool exitGame() override { return callStaticVoid("exitGame"); }
    bool moreGame() override { return callStaticVoid("moreGame"); }
    bool about() override { return callStaticVoid("about"); }
    std::optional<bool> isJniMusicOpen() override;
    const std::string& classPath() const { return classPath_; }

private:
    bool callStaticVoid(const char* name);
    std::string classPath_;
};

}  // namespace jni
