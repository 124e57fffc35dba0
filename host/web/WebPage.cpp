#include "host/web/WebPage.h"

#include <emscripten.h>

#include <cstdlib>

#include "engine/Director.h"
#include "host/HostAnswers.h"

namespace {

// clang-format off (JavaScript inside)
// The returned text is the caller's to free.
EM_JS(char*, pageSetting, (const char* name), {
    var key = UTF8ToString(name);
    var query = new URLSearchParams(window.location.search);
    var value = query.has(key) ? query.get(key) : ((window.TANGLOOM_SETTINGS || {})[key] || "");
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(String(value), text, size);
    return text;
});

EM_JS(int, pageOpen, (const char* address), {
    try {
        // With "noopener" the browser answers null even when the tab opened: only a thrown
        // refusal is known to be one.
        window.open(UTF8ToString(address), "_blank", "noopener");
        return 1;
    } catch (why) {
        console.log("tangloom: cannot open " + UTF8ToString(address) + ": " + why);
        return 0;
    }
});

EM_JS(int, pageShare, (const char* text), {
    if (!navigator.share) return 0;
    navigator.share({title : document.title, text : UTF8ToString(text), url : window.location.href})
        .then(function() { _tangloom_web_share_succeeded(); })
        .catch(function(why) { console.log("tangloom: share sheet closed: " + why); });
    return 1;
});

EM_JS(void, pageShowProblem, (const char* text), {
    var box = document.getElementById("problem");
    if (!box) return;
    box.textContent = UTF8ToString(text);
    box.style.display = "block";
});

EM_JS(void, pageCanvasSize, (int* width, int* height), {
    var canvas = Module["canvas"];
    var box = canvas.getBoundingClientRect();
    HEAP32[width >> 2] = Math.max(1, Math.round(box.width));
    HEAP32[height >> 2] = Math.max(1, Math.round(box.height));
});

// The page asks for viewport-fit=cover, so a notch or a home indicator may lie over the canvas:
// env(safe-area-inset-*) says how far, read through a probe element's padding, and the part
// of each that falls on the canvas is handed over in its CSS pixels.
EM_JS(void, pageSafeAreaInsets, (float* out), {
    var probe = document.createElement("div");
    probe.style.cssText = "position:fixed;visibility:hidden;pointer-events:none;" +
                          "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
                          "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
    document.body.appendChild(probe);
    var style = getComputedStyle(probe);
    var inset = {
        top : parseFloat(style.paddingTop) || 0,
        right : parseFloat(style.paddingRight) || 0,
        bottom : parseFloat(style.paddingBottom) || 0,
        left : parseFloat(style.paddingLeft) || 0
    };
    probe.remove();
    var box = Module["canvas"].getBoundingClientRect();
    var w = window.innerWidth, h = window.innerHeight;
    HEAPF32[(out >> 2) + 0] = Math.max(0, inset.top - box.top);
    HEAPF32[(out >> 2) + 1] = Math.max(0, inset.bottom - (h - box.bottom));
    HEAPF32[(out >> 2) + 2] = Math.max(0, inset.left - box.left);
    HEAPF32[(out >> 2) + 3] = Math.max(0, inset.right - (w - box.right));
});

EM_JS(int, pageBundleArrived, (const char* name), {
    if (typeof window.tangloomArrived != "function") return 1;
    return window.tangloomArrived(UTF8ToString(name)) ? 1 : 0;
});

EM_JS(int, pageOwnsSavedGame, (), {
    if (!window.tangloomTabs) return 1;
    return window.tangloomTabs.mayWrite() ? 1 : 0;
});

}  // namespace

// The share sheet's promise resolves outside any frame: the answer is handed to the engine's
// loop, where every other host answer arrives.
extern "C" EMSCRIPTEN_KEEPALIVE void tangloom_web_share_succeeded() {
    engine::Director::getInstance().performInMainThread([] { HostAnswers::shareSucceeded(); });
    // clang-format on
}

namespace WebPage {

std::string setting(std::string_view name) {
    const std::string key(name);
    char* text = pageSetting(key.c_str());
    std::string value = text != nullptr ? text : "";
    std::free(text);
    return value;
}

bool openAddress(std::string_view address) {
    const std::string text(address);
    return pageOpen(text.c_str()) != 0;
}

bool share(std::string_view text) {
    const std::string copy(text);
    return pageShare(copy.c_str()) != 0;
}

void showProblem(std::string_view text) {
    const std::string copy(text);
    pageShowProblem(copy.c_str());
}

void canvasSize(int* width, int* height) {
    pageCanvasSize(width, height);
}

ScreenLayout::Insets safeAreaInsets() {
    float edges[4] = {0, 0, 0, 0};
    pageSafeAreaInsets(edges);
    return {edges[0], edges[1], edges[2], edges[3]};
}

bool bundleArrived(std::string_view name) {
    const std::string copy(name);
    return pageBundleArrived(copy.c_str()) != 0;
}

bool ownsSavedGame() {
    return pageOwnsSavedGame() != 0;
}

}  // namespace WebPage
