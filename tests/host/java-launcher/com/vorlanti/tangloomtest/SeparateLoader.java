package com.vorlanti.tangloomtest;

import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

// Loads a host class from a folder that is not on the class path, through a class loader of its
// own, as a phone app's classes come from the app's loader and not the system's: only code
// running with that loader (the thread that loads the game's library, in its JNI_OnLoad) can
// find the class by name.
public final class SeparateLoader {
    public static Class<?> open(String folder) throws Exception {
        URLClassLoader loader = new URLClassLoader(new URL[] {new File(folder).toURI().toURL()},
                                                   SeparateLoader.class.getClassLoader());
        return Class.forName("com.vorlanti.tangloom.AppActivity", true, loader);
    }

    private SeparateLoader() {}
}
