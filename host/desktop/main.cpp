/*
 * Starts the game with the command-line arguments, leaving out the program name.
 */
#include <string>
#include <vector>

#include "host/desktop/GameMain.h"

int main(int argc, char** argv) {
    return runGame(std::vector<std::string>(argv + 1, argv + argc), HostBridge::DesktopStandIn);
}
