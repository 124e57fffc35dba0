/*
 * Holds the process-wide application pointer, surface attributes and address opener behind static
 * accessors, and maps locale names to languages.
 */
#include "engine/Application.h"

#include <cstring>
#include <string>

#include "engine/EventLog.h"

namespace engine {

namespace {
Application* current_application = nullptr;
GLContextAttrs context_attrs;
Application::UrlOpener url_opener;
}  // namespace

Application::Application() {
    current_application = this;
}

Application::~Application() {
    // An application created later may have taken the place; it stays registered.
    if (current_application == this) current_application = nullptr;
}

Application* Application::getInstance() {
    return current_application;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) {
    context_attrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs() {
    return context_attrs;
}

void Application::setUrlOpener(UrlOpener opener) {
    url_opener = std::move(opener);
}

bool Application::openURL(std::string_view url) {
    EventLog::emit("open-url " + std::string(url));
    return url_opener ? url_opener(url) : false;
}

// Null, an empty name, "C" and "POSIX" count as English. Otherwise the first two letters decide:
// "zh_TW" gives Chinese, "en_GB" English and "fr_FR" Other.
Language languageFromLocale(const char* locale) {
    if (locale == nullptr) return Language::English;
    if (std::strncmp(locale, "zh", 2) == 0) return Language::Chinese;
    if (std::strncmp(locale, "en", 2) == 0 || std::strcmp(locale, "C") == 0 ||
        std::strcmp(locale, "POSIX") == 0 || locale[0] == '\0')
        return Language::English;
    return Language::Other;
}

}  // namespace engine
