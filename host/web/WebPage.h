#pragma once

#include <string>
#include <string_view>

#include "app/ScreenLayout.h"

// The page around the game: its settings (the page's own defaults, overridden by the address's
// query, "?level=1,3&store-page=https://..."), and the browser services the host uses.
namespace WebPage {

// The setting's text, empty when neither the address nor the page sets it.
std::string setting(std::string_view name);

// Opens an address in a new tab; false when the browser refused (a pop-up blocker).
bool openAddress(std::string_view address);

// Offers the text and the page's address on the browser's share sheet. True when the browser has
// one; its success later calls the share answer, a cancel calls nothing.
bool share(std::string_view text);

// Shows a sentence over the canvas: why the game cannot run.
void showProblem(std::string_view text);

// The canvas's size in CSS pixels.
void canvasSize(int* width, int* height);

// What a notch or a home indicator covers of the canvas along each edge, in CSS pixels (the
// page's env(safe-area-inset-*)).
ScreenLayout::Insets safeAreaInsets();

// Whether the page's asset bundle `name` ("start", "music-bgm_menu", ...) has been put in the
// file system. A page that streams nothing has everything from the start.
bool bundleArrived(std::string_view name);

// Whether this tab still owns the saved game (another tab may have taken it over); asked
// before every write of the store.
bool ownsSavedGame();

}  // namespace WebPage
