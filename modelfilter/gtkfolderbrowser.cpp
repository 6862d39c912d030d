/*
 * Holds the swappable folder browser, which starts as the GTK chooser; that chooser runs a modal
 * folder dialog and returns the picked path.
 */
#include "folderbrowser.h"

#include <gtk/gtk.h>

namespace {

FolderBrowser current = BrowseForFolderGtk;

}  // namespace

FolderBrowser SetFolderBrowser(FolderBrowser browser)
{
    FolderBrowser previous = current;
    // A null browser maps back to the GTK chooser, so current is never null.
    current = browser ? browser : BrowseForFolderGtk;
    return previous;
}

FolderBrowser CurrentFolderBrowser() { return current; }

String BrowseForFolderGtk(HWND owner, const String& title)
{
    // Without a display, gtk_init_check fails and the browser answers as if the user had
    // cancelled.
    if (!gtk_init_check(nullptr, nullptr))
        return "";
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        title.c_str(), owner ? reinterpret_cast<GtkWindow*>(owner) : nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER,
        "_Cancel", GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
    String folder;
    if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
        char* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
        if (name) {
            folder = name;
            g_free(name);
        }
    }
    gtk_widget_destroy(dialog);
    // Draining pending events lets the destroyed dialog actually leave the screen before the
    // caller goes on.
    while (gtk_events_pending())
        gtk_main_iteration();
    return folder;
}
