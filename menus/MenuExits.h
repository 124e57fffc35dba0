#pragma once

// Connects the level's exits to the menus: level selection, the start scene and the in-level
// unlock dialog. Run once at application start, before the first level can end.
void installMenuExits();
// Empties the exits again (tests that want the level on its own).
void removeMenuExits();
