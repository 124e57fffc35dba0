#pragma once

#include <string_view>

// The few values the studio may change between releases without touching any screen's code.
struct Settings {
    // The studio's social page, opened by the about panel's follow button.
    static constexpr std::string_view kStudioPageAddress = "https://www.vorlanti.com/follow";
};
