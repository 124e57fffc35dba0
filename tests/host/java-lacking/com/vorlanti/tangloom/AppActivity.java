package com.vorlanti.tangloom;

// A host class that leaves out one of the six methods the game calls (checkHaveWeixin), and
// answers nothing: the game's library must still load and the game run on without it.
public class AppActivity {
    public static void shareNormal() {}
    public static void shareWeixin() {}
    public static void jumpToMarket() {}
    public static void showUnityAds() {}
    public static void showAdmobInterstitialAds() {}

    public static void load(String path) { System.load(path); }
}
