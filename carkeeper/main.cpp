// Car Keeper: the car package manager. Reads the game folder from carkeep.cfg
// in the current folder, unpacks loaded packages below the program's own
// folder in temp/, and runs the dialog until it is closed.

#include "carkeeperdialog.h"
#include "displaylost.h"
#include "gtkcarkeeperview.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string ProgramFolder(const char* argv0)
{
    char buffer[4096];
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    std::string path = n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string(argv0);
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace

int main(int argc, char** argv)
{
    // Without a display the window cannot open: that is said, and the program
    // ends as on a fatal error; so it does when the display goes away later.
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "%s\n", NoDisplayReason(std::getenv("DISPLAY"), "").c_str());
        return DISPLAY_LOST_EXIT_STATUS;
    }
    EndWhenTheDisplayIsLost();
    GtkCarKeeperView view;
    std::string gameFolder = LoadSettings("carkeep.cfg", view);
    CarKeeperDialog dialog(view, gameFolder, ProgramFolder(argv[0]) + "/temp/");
    view.Attach(&dialog);
    dialog.OnInitDialog();
    view.Run();
    view.Attach(nullptr);
    return 0;
}
