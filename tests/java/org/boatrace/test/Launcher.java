package org.boatrace.test;

import java.lang.reflect.InvocationTargetException;
import java.net.URL;
import java.net.URLClassLoader;
import java.nio.file.Paths;
import java.util.Arrays;

// Loads the test and the activity through a class loader of their own, as an
// app's classes are on a phone: the system class loader cannot see them.
// Arguments: the app classes directory, then the test's arguments. The test
// class is BridgeTest unless the system property boatrace.test names another.
public final class Launcher {
    public static void main(String[] args) throws Exception {
        URL app = Paths.get(args[0]).toUri().toURL();
        try (URLClassLoader loader = new URLClassLoader(new URL[] {app}, Launcher.class.getClassLoader())) {
            String name = System.getProperty("boatrace.test", "org.boatrace.test.BridgeTest");
            Class<?> test = loader.loadClass(name);
            try {
                test.getMethod("main", String[].class)
                    .invoke(null, (Object) Arrays.copyOfRange(args, 1, args.length));
            } catch (InvocationTargetException e) {
                e.getCause().printStackTrace();
                System.exit(1);
            }
        }
    }
}
