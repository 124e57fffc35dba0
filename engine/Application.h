#pragma once

#include <functional>
#include <string_view>

namespace engine {

// Device languages as the platform reports them. Only the numbers matter to callers that
// store them; Chinese is 1 on every platform we run on.
enum class Language : int { English = 0, Chinese = 1, Other = 2 };

// What the application asks of its drawing surface before the view exists.
struct GLContextAttrs {
    int redBits = 8;  // colour channel depths
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;   // depth buffer
    int stencilBits = 8;  // stencil buffer; clipping needs it
};

// The application object: the host creates exactly one and forwards the platform's life-cycle
// events to it. The game derives its own from this.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The most recently created application, or null.
    static Application* getInstance();

    // Called first, before the host makes its view, which takes a while (the GL driver starts
    // up): work for the first frame can begin on other threads meanwhile.
    virtual void applicationWillCreateView() {}
    // Called before the host creates the view; the application fills in what it needs.
    virtual void initGLContextAttrs() {}
    // The host's view and director are ready; returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    // The application went to the background (the frame loop should stop).
    virtual void applicationDidEnterBackground() = 0;
    // The application is coming back to the foreground.
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // The device language; the host sets it from the system locale or a command-line choice.
    Language getCurrentLanguage() const { return language_; }
    void setCurrentLanguage(Language language) { language_ = language; }

    // Opens a web address outside the game through the handler the host installs (event line
    // "open-url ADDRESS" either way). False when no handler is installed or it failed.
    using UrlOpener = std::function<bool(std::string_view url)>;
    static void setUrlOpener(UrlOpener opener);
    static bool openURL(std::string_view url);

private:
    Language language_ = Language::English;  // reported device language
};

// Reads a POSIX locale name ("zh_CN.UTF-8", "en_GB", "C") the way a phone reports its
// language: any "zh" locale is Chinese, anything else not.
Language languageFromLocale(const char* locale);

}  // namespace engine
