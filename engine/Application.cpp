#include "engine/Application.h"

#include <cstring>

namespace engine {

namespace {
Application* current_application = nullptr;
GLContextAttrs context_attrs;
}  // namespace

Application::Application() {
    current_application = this;
}

Application::~Application() {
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

Language languageFromLocale(const char* locale) {
    if (locale == nullptr) return Language::English;
    if (std::strncmp(locale, "zh", 2) == 0) return Language::Chinese;
    if (std::strncmp(locale, "en", 2) == 0 || std::strcmp(locale, "C") == 0 ||
        std::strcmp(locale, "POSIX") == 0 || locale[0] == '\0')
        return Language::English;
    return Language::Other;
}

}  // namespace engine
