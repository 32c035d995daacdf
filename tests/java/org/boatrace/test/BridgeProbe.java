package org.boatrace.test;

// A look inside the native library; bound by name, test builds only.
public final class BridgeProbe {
    private BridgeProbe() {}

    // Runs JNI_OnLoad again and returns what it reports.
    public static native int onLoadVersion();
    public static native boolean currentIsJni();
    // 1 true, 0 false, -1 not found; a null path asks the current activity.
    public static native int gameStart(String classPath);
    public static native boolean vibrate(String classPath);
    // The current activity's gameStart from a thread the VM did not start.
    public static native int gameStartOnNewThread();
    // Replaces the revive handlers by a record of their calls.
    public static native void recordRevives();
    public static native int pending();
    // Runs the frame queue; returns the handler calls, "success 7;cancel -3;".
    public static native String runPending();
}
