package org.boatrace.app;

// Stands in for the app's second host class: the four static methods the
// runner calls, counting their calls, with knobs for the test.
public class HostSdk {
    public static int exitGames = 0;
    public static int moreGames = 0;
    public static int abouts = 0;
    public static int musicAsks = 0;
    public static boolean music = true;
    public static boolean fail = false;

    private static void maybeFail(String name) {
        if (fail) throw new IllegalStateException(name + " told to fail");
    }

    public static void exitGame() { exitGames++; maybeFail("exitGame"); }
    public static void moreGame() { moreGames++; maybeFail("moreGame"); }
    public static void about() { abouts++; maybeFail("about"); }

    public static boolean isJniMusicOpen() {
        musicAsks++;
        maybeFail("isJniMusicOpen");
        return music;
    }
}
