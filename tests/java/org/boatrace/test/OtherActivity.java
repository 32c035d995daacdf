package org.boatrace.test;

// The activity under another class path, for the run that overrides it.
// Its natives are instance methods, as an activity subclass would have them.
public class OtherActivity {
    public static boolean answer = true;
    public static boolean fail = false;
    public static int vibrations = 0;

    public static boolean gameStart() {
        if (fail) throw new IllegalStateException("gameStart told to fail");
        return answer;
    }

    public static void Vibrate() { vibrations++; }

    public native void nativeSuccess0(int value);
    public native void nativeCancel0(int value);
}
