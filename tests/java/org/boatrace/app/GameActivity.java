package org.boatrace.app;

// Stands in for the app's activity: what the native library calls and the
// natives it binds, with knobs for the test.
public class GameActivity {
    public static boolean answer = true;
    public static boolean fail = false;
    public static int vibrations = 0;

    public static boolean gameStart() {
        if (fail) throw new IllegalStateException("gameStart told to fail");
        return answer;
    }

    public static void Vibrate() { vibrations++; }

    public static native void nativeSuccess0(int value);
    public static native void nativeCancel0(int value);
}
