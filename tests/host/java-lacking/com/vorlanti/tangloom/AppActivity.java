package com.vorlanti.tangloom;

import java.util.ArrayList;
import java.util.List;

// A host class that leaves out one of the six methods the game calls (checkHaveWeixin): the
// game's library must still load and the game run on without it.
public class AppActivity {
    private static final List<String> calls = new ArrayList<>();

    public static void shareNormal() { calls.add("shareNormal"); }
    public static void shareWeixin() { calls.add("shareWeixin"); }
    public static void jumpToMarket() { calls.add("jumpToMarket"); }
    public static void showUnityAds() { calls.add("showUnityAds"); }
    public static void showAdmobInterstitialAds() { calls.add("showAdmobInterstitialAds"); }

    public static native void nativeShareSuccess();
    public static native void nativeUnityAdsFinish();
    public static native void nativeAdmobInterstitialAdsFinish();
    public static native void nativeAdmobInterstitialAdsNotLoaded();
    public static native void nativePauseBgm();

    public static void load(String path) { System.load(path); }

    public static String takeCalls() {
        String joined = String.join(",", calls);
        calls.clear();
        return joined;
    }
}
