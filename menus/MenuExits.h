#pragma once

// Connects the level's exits to the menus: level selection, the start scene and the in-level
// unlock dialog, and the unlock dialog's paid unlock to level selection; it also connects the
// level's overlays to the dialogs (installDialogExits). Run once at application start, before
// the first level can end.
void installMenuExits();
// Empties the exits to the menus again (tests that want the level on its own); the overlays
// stay connected to the dialogs (removeDialogExits empties those).
void removeMenuExits();
