package org.boatrace.test;

// Loads the native library into a real VM and checks the runner's host-class
// bridge: each of the four static methods is reached, a missing one is
// nothing. Arguments: the library's path, the host class the library should
// have taken (dotted).
public final class HostSdkTest {
    private static int failures = 0;

    private static void check(String what, boolean ok) {
        System.out.println((ok ? "ok   - " : "FAIL - ") + what);
        if (!ok) failures++;
    }

    private static void checkEquals(String what, Object expected, Object actual) {
        check(what + " (expected " + expected + ", got " + actual + ")", expected.equals(actual));
    }

    // The host class, reached by reflection so either one can be the host.
    private static final class Host {
        final Class<?> type;

        Host(Class<?> type) { this.type = type; }

        int count(String field) throws ReflectiveOperationException { return type.getField(field).getInt(null); }

        void set(String field, boolean value) throws ReflectiveOperationException {
            type.getField(field).setBoolean(null, value);
        }
    }

    private static final String[][] CALLS = {
        {"exitGame", "exitGames"}, {"moreGame", "moreGames"}, {"about", "abouts"},
    };

    public static void main(String[] args) throws Throwable {
        String library = java.nio.file.Paths.get(args[0]).toAbsolutePath().toString();
        String hostName = args[1];
        String hostPath = hostName.replace('.', '/');

        System.load(library);
        Host host = new Host(Class.forName(hostName));
        Host other = new Host(Class.forName(hostName.equals("org.boatrace.app.HostSdk")
                                                ? "org.boatrace.test.OtherHostSdk" : "org.boatrace.app.HostSdk"));

        // ---- load ---------------------------------------------------------------
        check("loading installs the JNI host as the current one", HostSdkProbe.currentIsJni());
        checkEquals("the class path taken", hostPath, HostSdkProbe.currentClassPath());

        // ---- each ()V method, once per call, on the current host only ----------
        for (String[] c : CALLS) {
            int before = host.count(c[1]);
            int otherBefore = other.count(c[1]);
            checkEquals(c[0] + " found", 1, HostSdkProbe.call(c[0], null));
            checkEquals(c[0] + " ran once", before + 1, host.count(c[1]));
            checkEquals(c[0] + " not run on the other class", otherBefore, other.count(c[1]));
        }

        // ---- isJniMusicOpen()Z ---------------------------------------------------
        host.set("music", true);
        checkEquals("isJniMusicOpen true", 1, HostSdkProbe.call("isJniMusicOpen", null));
        host.set("music", false);
        checkEquals("isJniMusicOpen false", 0, HostSdkProbe.call("isJniMusicOpen", null));

        // ---- the game's bridge functions: the call, then its name logged -------
        for (String[] c : CALLS) {
            int before = host.count(c[1]);
            checkEquals("bridge " + c[0] + " calls, then logs", c[0] + ";", HostSdkProbe.bridge(c[0]));
            checkEquals("bridge " + c[0] + " ran the method", before + 1, host.count(c[1]));
        }
        host.set("music", true);
        checkEquals("bridge isOpenMusic answers the host", "=true", HostSdkProbe.bridge("isOpenMusic"));

        // ---- a method that throws: found, cleared, music false -----------------
        host.set("fail", true);
        checkEquals("exitGame that throws still counts as found", 1, HostSdkProbe.call("exitGame", null));
        checkEquals("isJniMusicOpen that throws answers false", 0, HostSdkProbe.call("isJniMusicOpen", null));
        host.set("fail", false);
        checkEquals("the exception was cleared: the next call answers", 1, HostSdkProbe.call("isJniMusicOpen", null));

        // ---- missing methods and classes: nothing --------------------------------
        String bare = "org/boatrace/test/BareHostSdk";
        String none = "org/boatrace/test/NoSuchHostSdk";
        for (String[] c : CALLS) {
            checkEquals(c[0] + " missing in the class: not found", 0, HostSdkProbe.call(c[0], bare));
            checkEquals(c[0] + " of a missing class: not found", 0, HostSdkProbe.call(c[0], none));
        }
        checkEquals("isJniMusicOpen()Z missing: not found", -1, HostSdkProbe.call("isJniMusicOpen", bare));
        checkEquals("isJniMusicOpen of a missing class: not found", -1, HostSdkProbe.call("isJniMusicOpen", none));

        // ---- from a native thread (attach, the app's class loader) -------------
        int before = host.count("abouts");
        checkEquals("about from a native thread", 1, HostSdkProbe.callOnNewThread("about"));
        checkEquals("about from a native thread ran", before + 1, host.count("abouts"));
        host.set("music", false);
        checkEquals("isJniMusicOpen from a native thread", 0, HostSdkProbe.callOnNewThread("isJniMusicOpen"));

        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
