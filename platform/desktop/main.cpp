// Desktop launcher's entry: the launcher (Launcher.h) with the asset
// directories this build was made with.
#include <string>
#include <vector>

#include "Launcher.h"

#ifndef BOATRACE_ASSET_DIR
#define BOATRACE_ASSET_DIR "assets"
#endif
#ifndef BOATRACE_STANDIN_DIR
#define BOATRACE_STANDIN_DIR "standin-assets"
#endif

int main(int argc, char** argv) {
    return desktop::runLauncher(std::vector<std::string>(argv + 1, argv + argc),
                                {BOATRACE_ASSET_DIR, BOATRACE_STANDIN_DIR});
}
