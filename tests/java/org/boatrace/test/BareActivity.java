package org.boatrace.test;

// An activity without gameStart or Vibrate.
public class BareActivity {
    public static boolean gameStart(int unused) { return true; }  // wrong signature
}
