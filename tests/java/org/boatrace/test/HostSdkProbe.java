package org.boatrace.test;

// A look inside the native library's host-class bridge; bound by name, test
// builds only.
public final class HostSdkProbe {
    private HostSdkProbe() {}

    public static native boolean currentIsJni();
    public static native String currentClassPath();
    // Calls one method ("exitGame", "moreGame", "about", "isJniMusicOpen")
    // of the current host (null path) or of a bridge to that class path.
    // The three calls: 1 found, 0 not found. isJniMusicOpen: 1 true,
    // 0 false, -1 not found.
    public static native int call(String method, String classPath);
    // The same on the current host, from a thread the VM did not start.
    public static native int callOnNewThread(String method);
    // Runs the game's bridge function of that name ("exitGame", "moreGame",
    // "about", "isOpenMusic") and returns what it logged, one line each
    // followed by ';', then "=" and its answer (isOpenMusic only).
    public static native String bridge(String function);
}
