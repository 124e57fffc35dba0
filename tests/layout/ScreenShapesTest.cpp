// Every screen of the game on every phone and tablet shape, in both languages, read from the
// scene graph without drawing: whatever a player reads or touches lies inside the visible
// rectangle with a margin, no two touchable buttons overlap, and on 9:16 every element stands
// exactly where the recorded reference says. A contact sheet of all screens per shape and
// language goes to <build>/screenshots/layout for a person to look at.
//
// TANGLOOM_RECORD_LAYOUT=1 rewrites the 9:16 reference from the current build instead of
// comparing with it; do that only for a change that means to move the 9:16 layout.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "ContactSheet.h"
#include "ScreenTour.h"
#include "app/ScreenLayout.h"
#include "board/ScreenshotView.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/TransitionScene.h"
#include "engine/render/Renderer.h"
#include "support/SceneBounds.h"

namespace fs = std::filesystem;

namespace {

constexpr float kMargin = 16.0f;  // design units kept free along every edge

struct Shape {
    int width;   // window pixels
    int height;  // window pixels
};

struct ShapeCase {
    Shape shape;
    engine::Language language;
    ScreenLayout::Insets insets;  // window pixels the platform keeps (a notch, an indicator)
};

std::string nameOf(const ShapeCase& c) {
    const bool notched = c.insets.top > 0 || c.insets.bottom > 0;
    return std::to_string(c.shape.width) + "x" + std::to_string(c.shape.height) +
           (notched ? "_notch" : "") + "_" +
           (c.language == engine::Language::Chinese ? "zh" : "en");
}

// The strips along the edges that the platform keeps, in design units.
std::vector<engine::Rect> insetStrips(const engine::Rect& visible) {
    const ScreenLayout::Insets i = ScreenLayout::insets();
    const float w = visible.size.width, h = visible.size.height;
    std::vector<engine::Rect> out;
    if (i.top > 0) out.push_back({0, h - i.top, w, i.top});
    if (i.bottom > 0) out.push_back({0, 0, w, i.bottom});
    if (i.left > 0) out.push_back({0, 0, i.left, h});
    if (i.right > 0) out.push_back({w - i.right, 0, i.right, h});
    return out;
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << nameOf(c);
}

fs::path referenceFile() {
    const char* source = std::getenv("TANGLOOM_SOURCE_DIR");
    return fs::path(source ? source : ".") / "tests" / "layout" / "reference_1080x1920.txt";
}

// One element of the reference: where the layout put it on 9:16 (its content box, so that new
// art inside the same frame size moves nothing) and whether it was held there.
struct Placed {
    engine::Rect box;
    bool held = false;
};
// language + screen + path -> placement.
using Reference = std::map<std::string, Placed>;

std::string keyOf(const std::string& language, const std::string& screen, const std::string& path) {
    return language + " " + screen + " " + path;
}

std::optional<Reference> loadReference() {
    std::ifstream in(referenceFile());
    if (!in) return std::nullopt;
    Reference out;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string language, screen, path;
        Placed p;
        int held = 0;
        if (!(words >> language >> screen >> path >> p.box.origin.x >> p.box.origin.y >>
              p.box.size.width >> p.box.size.height >> held))
            continue;
        p.held = held != 0;
        out[keyOf(language, screen, path)] = p;
    }
    return out;
}

std::string formatLine(const std::string& key, const scenebounds::Element& e) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %.2f %.2f %.2f %.2f %d", e.placed.origin.x,
                  e.placed.origin.y, e.placed.size.width, e.placed.size.height, e.held ? 1 : 0);
    return key + numbers;
}

class ScreenShapesTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ScreenShapesTest, EveryScreenFitsTheVisibleAreaAndTheReferenceShapeDoesNotMove) {
    const ShapeCase& c = GetParam();
    const bool reference = c.shape.width == 1080 && c.shape.height == 1920;
    const bool recording = reference && std::getenv("TANGLOOM_RECORD_LAYOUT") != nullptr;
    const std::string language = c.language == engine::Language::Chinese ? "zh" : "en";
    const std::optional<Reference> recorded = loadReference();
    ASSERT_TRUE(recorded || recording) << "no reference at " << referenceFile();

    engine::Renderer* renderer = testsupport::ScreenshotView::get().renderer.get();
    std::unique_ptr<ContactSheet> sheet;
    std::vector<std::string> lines;    // the reference being recorded
    std::set<std::string> seen;        // keys found on this shape
    std::vector<std::string> screens;  // names in order, for the sheet's caption
    ScreenLayout::setWindowInsets(c.insets);
    struct ClearInsets {
        ~ClearInsets() { ScreenLayout::setWindowInsets({}); }
    } clearInsets;
    ScreenTour tour;
    tour.window = {static_cast<float>(c.shape.width), static_cast<float>(c.shape.height)};
    tour.language = c.language;
    tour.look = [&](const std::string& screen, const std::function<void()>& stepFrame) {
        SCOPED_TRACE(screen);
        screens.push_back(screen);
        engine::Director& director = engine::Director::getInstance();
        const engine::Node* root = director.getRunningScene();
        ASSERT_NE(root, nullptr);
        const engine::Rect visible{director.getVisibleOrigin(), director.getVisibleSize()};
        const auto elements = scenebounds::walkRunningScene(stepFrame);
        for (const std::string& problem : scenebounds::problems(elements, visible, kMargin))
            ADD_FAILURE() << screen << ": " << problem;
        // Nothing a player touches or reads under a notch or a home indicator.
        for (const engine::Rect& strip : insetStrips(visible)) {
            for (const scenebounds::Element& e : elements) {
                if (!(e.touchable || e.held) || !overlaps(e.box, strip)) continue;
                ADD_FAILURE() << screen << ": " << e.path << (e.text.empty() ? "" : " ") << e.text
                              << " [" << e.box.origin.x << " " << e.box.origin.y << " "
                              << e.box.size.width << " x " << e.box.size.height
                              << "] lies in the inset strip [" << strip.origin.x << " "
                              << strip.origin.y << " " << strip.size.width << " x "
                              << strip.size.height << "]";
            }
        }
        for (const scenebounds::Element& e : elements) {
            const std::string key = keyOf(language, screen, e.path);
            seen.insert(key);
            if (recording) {
                lines.push_back(formatLine(key, e));
                continue;
            }
            const auto it = recorded->find(key);
            if (reference) {
                if (it == recorded->end()) {
                    ADD_FAILURE() << "not in the 9:16 reference: " << formatLine(key, e);
                    continue;
                }
                const engine::Rect& r = it->second.box;
                EXPECT_TRUE(std::abs(r.origin.x - e.placed.origin.x) < 0.01f &&
                            std::abs(r.origin.y - e.placed.origin.y) < 0.01f &&
                            std::abs(r.size.width - e.placed.size.width) < 0.01f &&
                            std::abs(r.size.height - e.placed.size.height) < 0.01f)
                    << "moved on 9:16: " << formatLine(key, e);
            } else if (it != recorded->end() && it->second.held && !e.held &&
                       e.box.size.width > 0) {
                // On stage on 9:16 but wholly outside the visible area here.
                ADD_FAILURE() << "left the screen: " << formatLine(key, e);
            }
        }
        if (renderer) {
            if (!sheet) sheet = std::make_unique<ContactSheet>(*renderer, visible.size, 480);
            sheet->add(*root);
        }
    };
    std::string error;
    ASSERT_TRUE(tour.run(&error)) << error;

    if (recording) {
        // The other language's lines stay as they were.
        std::vector<std::string> kept;
        if (std::ifstream in(referenceFile()); in) {
            for (std::string line; std::getline(in, line);)
                if (line.rfind(language + " ", 0) != 0) kept.push_back(line);
        }
        std::ofstream out(referenceFile());
        for (const std::string& line : kept) out << line << "\n";
        for (const std::string& line : lines) out << line << "\n";
        return;
    }
    for (const auto& [key, placed] : *recorded) {
        if (key.rfind(language + " ", 0) != 0) continue;
        if (reference) {
            EXPECT_TRUE(seen.count(key)) << "missing on 9:16: " << key;
        } else if (placed.held) {
            EXPECT_TRUE(seen.count(key)) << "missing here: " << key;
        }
    }
    if (sheet) {
        const fs::path folder = testsupport::ScreenshotView::folder("layout");
        const fs::path file = folder / ("sheet_" + nameOf(c) + ".png");
        EXPECT_TRUE(sheet->save(file.string(), 8)) << file;
    }
}

std::vector<ShapeCase> allCases() {
    const Shape shapes[] = {{1080, 1920}, {1080, 2160}, {1080, 2340}, {1080, 2400},
                            {1080, 2520}, {1536, 2048}, {1668, 2388}, {1200, 1200}};
    std::vector<ShapeCase> out;
    for (const Shape& s : shapes)
        for (const auto l : {engine::Language::English, engine::Language::Chinese})
            out.push_back({s, l, {}});
    // A 9:20 phone with a notch at the top and a home indicator at the bottom.
    for (const auto l : {engine::Language::English, engine::Language::Chinese})
        out.push_back({{360, 800}, l, {40, 34, 0, 0}});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest, ::testing::ValuesIn(allCases()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
