// The window's file dialogs open in the folder the program was started from,
// beside the sample's package: Load's, and the export's Save As and
// additional-files dialogs. The modder is a timer that notes each chooser's
// folder and whether it lists the package, and answers it: a name typed and
// Save clicked, or Cancel.
#include "answeredwindow.h"
#include "samplegame.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* ANSWERED = "brakkon-answered";
constexpr const char* PACKAGE = "bluestreak.bpk";  // the sample's package, beside the program
constexpr guint POLL_MS = 20;
// A chooser learns its folder and lists the files in it in the background, and
// takes a typed name a moment later: the modder waits until the package is
// listed, and after typing a name until Save can be clicked. A chooser that
// lists no folder (GTK's list of recent files) is answered after this; one
// that opens in the start folder needs a tiny part of it.
constexpr int SETTLE_POLLS_MOST = 10'000 / POLL_MS;

// What the modder saw in a chooser before answering it.
struct Seen {
    std::string title;
    std::string folder;  // "(none)" when it showed no folder
    bool listsPackage = false;
};

struct Modder {
    std::vector<std::string> names;  // for each chooser in turn: typed and saved or opened; "" cancels
    std::vector<Seen> seen;
    int polls = 0;       // spent waiting on the chooser that is open
    bool typed = false;  // a name is in the open chooser, Save is yet to be clicked
};

GtkWidget* UnansweredChooser()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w; w = w->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data)) &&
            !g_object_get_data(G_OBJECT(w->data), ANSWERED))
            found = GTK_WIDGET(w->data);
    g_list_free(windows);
    return found;
}

// Whether a text column of a list inside widget holds name: the chooser's
// file list, as the modder reads it.
bool Lists(GtkWidget* widget, const std::string& name)
{
    if (GTK_IS_TREE_VIEW(widget)) {
        GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
        GtkTreeIter row;
        for (bool more = model && gtk_tree_model_get_iter_first(model, &row); more;
             more = gtk_tree_model_iter_next(model, &row))
            for (int column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
                if (gtk_tree_model_get_column_type(model, column) != G_TYPE_STRING)
                    continue;
                gchar* text = nullptr;
                gtk_tree_model_get(model, &row, column, &text, -1);
                const bool found = text && name == text;
                g_free(text);
                if (found)
                    return true;
            }
        return false;
    }
    struct Search {
        const std::string& name;
        bool found = false;
    } search{name};
    if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer data) {
                auto& search = *static_cast<Search*>(data);
                search.found = search.found || Lists(child, search.name);
            },
            &search);
    return search.found;
}

void Answer(GtkWidget* dialog, int response)
{
    g_object_set_data(G_OBJECT(dialog), ANSWERED, dialog);
    gtk_dialog_response(GTK_DIALOG(dialog), response);
}

gboolean AnswerChooser(gpointer data)
{
    Modder& modder = *static_cast<Modder*>(data);
    GtkWidget* dialog = UnansweredChooser();
    if (!dialog)
        return G_SOURCE_CONTINUE;
    const bool waited = ++modder.polls >= SETTLE_POLLS_MOST;
    if (modder.typed) {
        GtkWidget* save = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
        const bool clickable = gtk_widget_is_sensitive(save);
        if (!clickable && !waited)
            return G_SOURCE_CONTINUE;
        modder.typed = false;
        modder.polls = 0;
        Answer(dialog, clickable ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
        return G_SOURCE_CONTINUE;
    }
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gchar* folder = gtk_file_chooser_get_current_folder(chooser);
    const bool listed = Lists(dialog, PACKAGE);
    if (!(folder && listed) && !waited) {
        g_free(folder);
        return G_SOURCE_CONTINUE;
    }
    modder.polls = 0;
    modder.seen.push_back({gtk_window_get_title(GTK_WINDOW(dialog)), folder ? folder : "(none)", listed});
    g_free(folder);
    const size_t turn = modder.seen.size() - 1;
    const std::string name = turn < modder.names.size() ? modder.names[turn] : "";
    if (name.empty()) {
        Answer(dialog, GTK_RESPONSE_CANCEL);
    } else {
        gtk_file_chooser_set_current_name(chooser, name.c_str());
        modder.typed = true;
    }
    return G_SOURCE_CONTINUE;
}

// The sample game, with the program started from its Car Keeper folder.
class CarKeeperDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        if (!gtk_init_check(nullptr, nullptr))
            GTEST_SKIP() << "no display";
        WriteSampleTree(dir / "game");
        start = fs::path(WriteSampleCars(dir / "game")).parent_path().string();
        previousFolder = fs::current_path().string();
        fs::current_path(start);
        timer = g_timeout_add(POLL_MS, AnswerChooser, &modder);
    }
    void TearDown() override
    {
        if (!timer)
            return;  // skipped
        g_source_remove(timer);
        std::error_code gone;
        fs::current_path(previousFolder, gone);
        while (gtk_events_pending())
            gtk_main_iteration();
    }
    // Each chooser opened, in the start folder with the package listed.
    void ExpectEveryChooserInTheStartFolder(size_t count) const
    {
        ASSERT_EQ(modder.seen.size(), count);
        for (const Seen& seen : modder.seen) {
            EXPECT_EQ(seen.folder, fs::canonical(start).string()) << seen.title;
            EXPECT_TRUE(seen.listsPackage) << seen.title;
        }
    }

    ScratchDir dir;
    std::string start;
    std::string previousFolder;
    Modder modder;
    guint timer = 0;
};

TEST_F(CarKeeperDialogs, LoadOpensWhereTheProgramStarted)
{
    AnsweredWindow view;
    CarKeeperDialog dialog(view, dir / "game", dir / "temp");
    ShowCars(view, dialog);
    dialog.OnCommand(IDC_LOAD);
    ExpectEveryChooserInTheStartFolder(1);
    EXPECT_EQ(view.ControlText(IDC_PACKAGE), "-");
    view.Attach(nullptr);
}

// Save As, then one additional-files dialog (cancelled) before the package is
// written under the name typed into the first: both open in the start folder.
TEST_F(CarKeeperDialogs, ExportsDialogsOpenWhereTheProgramStarted)
{
    AnsweredWindow view;
    view.answers = {true, false};
    modder.names = {"red_wing.bpk", ""};
    CarKeeperDialog dialog(view, dir / "game", dir / "temp");
    ShowCars(view, dialog);
    view.ClickListLine(2);
    ASSERT_EQ(view.ControlText(IDC_NAME), "Red Wing");
    dialog.OnCommand(IDC_EXPORT);
    ExpectEveryChooserInTheStartFolder(2);
    EXPECT_TRUE(fs::is_regular_file(start + "/red_wing.bpk"));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "Car exported correctly to " + fs::canonical(start).string() + "/red_wing.bpk");
    view.Attach(nullptr);
}

}  // namespace
