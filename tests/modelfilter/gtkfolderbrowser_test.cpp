// The GTK folder browser on a real display: the user's choice comes back, a
// cancel gives nothing. The "user" is a timer that answers the dialog.
#include "filterfixture.h"
#include "gamefolder.h"

#include <gtk/gtk.h>

#include <cstdlib>

namespace {

// Shared between a test and the timer callback; steps counts the ticks on which an open chooser
// was found.
struct Answer {
    std::string folder;  // empty: cancel
    std::string title;   // the dialog's title, as seen
    int steps = 0;
};

// Returns the last visible file chooser among the toplevels, or null; g_list_free frees only the
// list, not the windows.
GtkWidget* OpenChooser()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)))
            found = GTK_WIDGET(w->data);
    g_list_free(windows);
    return found;
}

gboolean AnswerDialog(gpointer data)
{
    Answer& answer = *static_cast<Answer*>(data);
    GtkWidget* dialog = OpenChooser();
    // The dialog is not open yet, so the timer keeps running.
    if (!dialog)
        return G_SOURCE_CONTINUE;
    ++answer.steps;
    // On the first tick with the dialog open, the title is recorded and the folder set; the
    // response comes on a later tick.
    if (answer.steps == 1) {
        answer.title = gtk_window_get_title(GTK_WINDOW(dialog));
        if (!answer.folder.empty())
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), answer.folder.c_str());
        return G_SOURCE_CONTINUE;
    }
    // An empty folder cancels; removing the source stops the timer before the test's Answer goes
    // out of scope.
    gtk_dialog_response(GTK_DIALOG(dialog), answer.folder.empty() ? GTK_RESPONSE_CANCEL : GTK_RESPONSE_ACCEPT);
    return G_SOURCE_REMOVE;
}

class GtkBrowserTest : public FilterTest {
protected:
    void SetUp() override
    {
        if (!std::getenv("DISPLAY"))
            GTEST_SKIP() << "needs a display";
        // nullptr selects the real GTK browser in place of the fixture's stub.
        SetFolderBrowser(nullptr);  // the real one
        UseHost();
    }
};

TEST_F(GtkBrowserTest, ChosenFolderIsStored)
{
    Answer answer;
    answer.folder = gameFolder;
    g_timeout_add(300, AnswerDialog, &answer);
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetGameFolder(&window), gameFolder);
    // The captured text is read only to end the capture; it is not checked here.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(answer.title, "Please Select Brakkon main folder!");
    EXPECT_EQ(dir.Read("ZModeler/filters/p3d.cfg").size(), 260u);
}

TEST_F(GtkBrowserTest, CancelGivesNoFolder)
{
    Answer answer;
    g_timeout_add(300, AnswerDialog, &answer);
    EXPECT_EQ(GetGameFolder(&window), "");
    EXPECT_EQ(dir.Read("ZModeler/filters/p3d.cfg").size(), 0u);
}

}  // namespace
