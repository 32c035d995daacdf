package org.boatrace.test;

// The host class under another class path, for the run that overrides it.
public class OtherHostSdk {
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
