package com.vorlanti.tangloom;

import java.util.ArrayList;
import java.util.List;

// The test's own stand-in for the phone's host class: the six static methods the game calls
// record their calls, and deliver() calls the game's natives back the way the device would.
public class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    // What checkHaveWeixin answers.
    public static boolean haveWeixin = false;
    // Answers checkHaveWeixin delivers before it returns, comma-separated (see deliver()): a
    // device answering on the thread that asked, the engine's.
    public static String answersOnCheck = "";

    public static void shareNormal() { calls.add("shareNormal"); }
    public static void shareWeixin() { calls.add("shareWeixin"); }
    public static boolean checkHaveWeixin() {
        calls.add("checkHaveWeixin");
        for (String answer : answersOnCheck.split(",")) {
            if (!answer.isEmpty()) deliver(answer);
        }
        return haveWeixin;
    }
    public static void jumpToMarket() { calls.add("jumpToMarket"); }
    public static void showUnityAds() { calls.add("showUnityAds"); }
    public static void showAdmobInterstitialAds() { calls.add("showAdmobInterstitialAds"); }

    // Not host methods of the game: they check that arguments cross the bridge intact.
    public static void record(int number, boolean flag) { calls.add("record " + number + " " + flag); }
    public static boolean isNegative(int number) { return number < 0; }

    public static native void nativeShareSuccess();
    public static native void nativeUnityAdsFinish();
    public static native void nativeAdmobInterstitialAdsFinish();
    public static native void nativeAdmobInterstitialAdsNotLoaded();
    public static native void nativePauseBgm();

    // Loads the game's library as the app does, from this class: its natives are then looked
    // up in that library, and its JNI_OnLoad runs on this thread with this class's loader.
    public static void load(String path) { System.load(path); }

    // The calls recorded so far, comma-separated, and forgets them.
    public static String takeCalls() {
        String joined = String.join(",", calls);
        calls.clear();
        return joined;
    }

    // Calls one native by name, from Java.
    public static void deliver(String answer) {
        switch (answer) {
            case "share": nativeShareSuccess(); break;
            case "video": nativeUnityAdsFinish(); break;
            case "interstitial": nativeAdmobInterstitialAdsFinish(); break;
            case "notLoaded": nativeAdmobInterstitialAdsNotLoaded(); break;
            case "pause": nativePauseBgm(); break;
            default: throw new IllegalArgumentException(answer);
        }
    }
}
