/*
 * Loads the screen size, language and text dictionary into static members that the rest of the
 * program reads through C. initC has to run first, since fitBackground scales by the size it
 * stores and text lookups search the map it fills. A failed load leaves the dictionary empty and
 * the reason in dictionaryError, which AppDelegate checks before it runs the launch scene.
 */
#include "app/C.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PlistReader.h"

engine::Size C::mySize;
int C::myLanguage = 0;
std::map<std::string, std::string, std::less<>> C::dictionary;
std::string C::dictionaryError;
float C::touchLineMaxDis = 70.0f;
float C::touchPointMaxDis = 84.0f;
float C::checkRightMaxDis = 10.0f;

const char* C::dictionaryFileFor(int language) {
    return language == 1 ? "text/text_zh_CN.xml" : "text/text_en.xml";
}

void C::initC() {
    mySize = engine::Director::getInstance().getVisibleSize();
    const engine::Application* app = engine::Application::getInstance();
    myLanguage = app ? static_cast<int>(app->getCurrentLanguage()) : 0;
    touchLineMaxDis = 70.0f;
    touchPointMaxDis = 84.0f;
    checkRightMaxDis = 10.0f;

    const char* file = dictionaryFileFor(myLanguage);
    std::string error;
    const auto path = engine::FileUtils::resolveAsset(file, &error);
    // Both steps write to the same error text, so the message below names whichever of them
    // failed.
    auto loaded = path ? engine::PlistReader::readStringDictionary(*path, &error) : std::nullopt;
    if (loaded) {
        dictionary = std::move(*loaded);
        dictionaryError.clear();
    } else {
        // Texts would show empty: the start refuses (AppDelegate), saying which file failed.
        dictionary.clear();
        dictionaryError = "text dictionary: " + error;
        engine::logError(dictionaryError);
    }
}

std::string C::getStringFromDictionary(std::string_view key) {
    // The map's transparent comparator lets find take the string_view without building a string,
    // and a missing key is not inserted.
    const auto it = dictionary.find(key);
    return it == dictionary.end() ? std::string() : it->second;
}

float C::backgroundScale(engine::Size size) {
    // The factor is 1/2048 and the limit 2048/1536, so the side that needs the larger scale
    // decides: 1080 x 1920 gives 0.9375, making the background 1440 x 1920.
    if (size.height / size.width > 1.3333334f) return size.height * 0.00048828125f;
    return size.width / 1536.0f;
}

void C::fitBackground(engine::Node* background) {
    if (background) background->setScale(backgroundScale(mySize));
}

int C::getFreeLevel(int mode) {
    switch (mode) {
        case 1:
            return kNormalLevelTot;
        case 2:
            return kCopyFreeLevel;
        case 3:
            return kDoubleFreeLevel;
        default:
            return 1;
    }
}
