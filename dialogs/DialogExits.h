#pragma once

// Connects the level's overlays to the dialogs that are built on top of it: the settings and hint
// overlays and the video offer before the finish box (LevelExits). Run once at application start,
// before the first level shows; installMenuExits runs it too.
void installDialogExits();
// Empties those hooks again.
void removeDialogExits();
