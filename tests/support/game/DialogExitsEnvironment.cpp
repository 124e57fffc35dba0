// The application connects the level's overlays to the dialogs at start (installMenuExits, which
// runs installDialogExits); a test program that builds a level without the application starts
// with the same connections, before its first test.
#include <gtest/gtest.h>

#include "dialogs/DialogExits.h"

namespace {

class DialogExitsEnvironment : public testing::Environment {
public:
    void SetUp() override { installDialogExits(); }
};

// gtest owns the environment; registering it here, before main, is how gtest takes one from a
// file that has no main of its own.
[[maybe_unused]] testing::Environment* const dialog_exits =
    testing::AddGlobalTestEnvironment(new DialogExitsEnvironment);

}  // namespace
