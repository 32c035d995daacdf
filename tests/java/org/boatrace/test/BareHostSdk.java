package org.boatrace.test;

// A host class without any of the four methods the runner looks for: the
// names are there, but not as static methods of the right signature.
public class BareHostSdk {
    public void exitGame() {}                            // not static
    public static void moreGame(int unused) {}           // wrong signature
    public static int about() { return 0; }              // wrong return type
    public static int isJniMusicOpen() { return 1; }     // not ()Z
}
