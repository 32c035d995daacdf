package org.boatrace.test;

import java.lang.reflect.InvocationTargetException;
import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import org.boatrace.app.GameActivity;

// Loads the native library into a real VM and checks the activity bridge
// both ways. Arguments: the library's path, the activity class the library
// should have taken (dotted).
public final class BridgeTest {
    private static int failures = 0;

    private static void check(String what, boolean ok) {
        System.out.println((ok ? "ok   - " : "FAIL - ") + what);
        if (!ok) failures++;
    }

    private static void checkEquals(String what, Object expected, Object actual) {
        check(what + " (expected " + expected + ", got " + actual + ")", expected.equals(actual));
    }

    // The activity class, reached by reflection so either one can be the host.
    private static final class Host {
        final Class<?> type;
        final Object instance;

        Host(Class<?> type) throws ReflectiveOperationException {
            this.type = type;
            this.instance = type.getDeclaredConstructor().newInstance();
        }

        void set(String field, boolean value) throws ReflectiveOperationException {
            type.getField(field).setBoolean(null, value);
        }

        int vibrations() throws ReflectiveOperationException { return type.getField("vibrations").getInt(null); }

        void report(String nativeName, int value) throws Throwable {
            Method m = type.getMethod(nativeName, int.class);
            try {
                m.invoke(Modifier.isStatic(m.getModifiers()) ? null : instance, value);
            } catch (InvocationTargetException e) {
                throw e.getCause();
            }
        }
    }

    public static void main(String[] args) throws Throwable {
        String library = java.nio.file.Paths.get(args[0]).toAbsolutePath().toString();
        String activityName = args[1];
        String activityPath = activityName.replace('.', '/');

        boolean systemSees;
        try {
            ClassLoader.getSystemClassLoader().loadClass(activityName);
            systemSees = true;
        } catch (ClassNotFoundException e) {
            systemSees = false;
        }
        check("the system class loader cannot see the activity, as on a phone", !systemSees);

        System.load(library);
        Host host = new Host(Class.forName(activityName));
        boolean overridden = !activityName.equals(GameActivity.class.getName());

        // ---- load --------------------------------------------------------------
        check("loading installs the JNI activity as the current one", BridgeProbe.currentIsJni());
        checkEquals("JNI_OnLoad reports version 1.4", 0x00010004, BridgeProbe.onLoadVersion());
        check("the current activity is still the JNI one after a second load", BridgeProbe.currentIsJni());

        // ---- gameStart and Vibrate, called from native code --------------------
        GameActivity.answer = !overridden;  // answers wrong if the override was ignored
        host.set("answer", true);
        checkEquals("gameStart true", 1, BridgeProbe.gameStart(null));
        host.set("answer", false);
        if (overridden) GameActivity.answer = true;
        checkEquals("gameStart false", 0, BridgeProbe.gameStart(null));
        host.set("answer", true);
        checkEquals("gameStart by explicit class path", 1, BridgeProbe.gameStart(activityPath));
        host.set("fail", true);
        checkEquals("a gameStart that throws counts as false", 0, BridgeProbe.gameStart(null));
        host.set("fail", false);
        checkEquals("the thrown exception was cleared: next call answers", 1, BridgeProbe.gameStart(null));
        checkEquals("class without gameStart()Z: not found", -1, BridgeProbe.gameStart("org/boatrace/test/BareActivity"));
        checkEquals("missing class: not found", -1, BridgeProbe.gameStart("org/boatrace/test/NoSuchActivity"));

        int before = host.vibrations();
        check("Vibrate found", BridgeProbe.vibrate(null));
        checkEquals("Vibrate ran once", before + 1, host.vibrations());
        check("class without Vibrate: false", !BridgeProbe.vibrate("org/boatrace/test/BareActivity"));
        check("missing class: Vibrate false", !BridgeProbe.vibrate("org/boatrace/test/NoSuchActivity"));

        checkEquals("gameStart from a native thread (attach, app class loader)", 1, BridgeProbe.gameStartOnNewThread());
        host.set("answer", false);
        checkEquals("gameStart from a second native thread", 0, BridgeProbe.gameStartOnNewThread());

        // ---- revive reports, from Java into the frame queue --------------------
        BridgeProbe.recordRevives();
        host.report("nativeSuccess0", 7);
        host.report("nativeCancel0", -3);
        host.report("nativeSuccess0", 0);
        checkEquals("reports wait in the queue", 3, BridgeProbe.pending());
        checkEquals("reports reach the handlers in order, values unchanged",
                    "success 7;cancel -3;success 0;", BridgeProbe.runPending());
        checkEquals("the queue is empty after the frame", 0, BridgeProbe.pending());

        Thread other = new Thread(() -> {
            try {
                host.report("nativeSuccess0", Integer.MAX_VALUE);
                host.report("nativeCancel0", Integer.MIN_VALUE);
            } catch (Throwable t) {
                throw new RuntimeException(t);
            }
        });
        other.start();
        other.join();
        checkEquals("reports from another Java thread arrive",
                    "success 2147483647;cancel -2147483648;", BridgeProbe.runPending());

        if (overridden) {
            boolean bound;
            try {
                GameActivity.nativeSuccess0(1);
                bound = true;
            } catch (UnsatisfiedLinkError e) {
                bound = false;
            }
            check("the default class is not bound when another one is set", !bound);
            checkEquals("nothing posted by the unbound class", "", BridgeProbe.runPending());
        }

        System.out.println(failures == 0 ? "all passed" : failures + " failed");
        System.exit(failures == 0 ? 0 : 1);
    }
}
