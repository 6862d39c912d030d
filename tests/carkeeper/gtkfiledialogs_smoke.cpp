// The window's file dialogs open in the folder the program was started from,
// beside the sample's package: Load's, and the export's Save As and
// additional-files dialogs. Each lists the package under the filter it shows
// first, also a copy of it named in upper case as packages copied from Windows
// often are. The modder is a timer that notes each chooser's folder, filters
// and which packages it lists, and answers it: a name typed and Save clicked,
// a file selected and Open clicked, or Cancel.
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
constexpr const char* PACKAGE = "bluestreak.bpk";         // the sample's package, beside the program
constexpr const char* UPPER_PACKAGE = "BLUESTREAK2.BPK";  // a copy of it, beside it
constexpr guint POLL_MS = 20;
// A chooser learns its folder and lists the files in it in the background, and
// takes a typed name or a selection a moment later: the modder waits until
// the packages are listed, and after typing a name until Save can be clicked
// (after selecting a file, until it is selected). A chooser that lists no
// folder (GTK's list of recent files), or not both packages, is answered after
// this; one that opens in the start folder needs a tiny part of it.
constexpr int SETTLE_POLLS_MOST = 10'000 / POLL_MS;

// What the modder saw in a chooser before answering it.
struct Seen {
    std::string title;
    std::string folder;                // "(none)" when it showed no folder
    std::vector<std::string> filters;  // their names, in order
    std::string filter;                // the name of the one shown
    std::vector<std::string> listed;   // of the packages, those listed
};

struct Modder {
    // For each chooser in turn: a name typed and saved, or a file of the start
    // folder selected and opened; "" cancels.
    std::vector<std::string> names;
    std::vector<Seen> seen;
    int polls = 0;       // spent waiting on the chooser that is open
    bool typed = false;  // a name is in the open chooser, Save or Open is yet to be clicked
};

const std::vector<std::string> PACKAGES = {PACKAGE, UPPER_PACKAGE};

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
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    const bool saving = gtk_file_chooser_get_action(chooser) == GTK_FILE_CHOOSER_ACTION_SAVE;
    if (modder.typed) {
        // Save can be clicked on the typed name; Open on the selected file.
        bool clickable = false;
        if (saving) {
            clickable =
                gtk_widget_is_sensitive(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT));
        } else if (gchar* selected = gtk_file_chooser_get_filename(chooser)) {
            clickable = true;
            g_free(selected);
        }
        if (!clickable && !waited)
            return G_SOURCE_CONTINUE;
        modder.typed = false;
        modder.polls = 0;
        Answer(dialog, clickable ? GTK_RESPONSE_ACCEPT : GTK_RESPONSE_CANCEL);
        return G_SOURCE_CONTINUE;
    }
    gchar* folder = gtk_file_chooser_get_current_folder(chooser);
    std::vector<std::string> listed;
    for (const std::string& package : PACKAGES)
        if (Lists(dialog, package))
            listed.push_back(package);
    if (!(folder && listed == PACKAGES) && !waited) {
        g_free(folder);
        return G_SOURCE_CONTINUE;
    }
    modder.polls = 0;
    Seen seen{gtk_window_get_title(GTK_WINDOW(dialog)), folder ? folder : "(none)", {}, "(none)", listed};
    GSList* filters = gtk_file_chooser_list_filters(chooser);
    for (GSList* f = filters; f; f = f->next)
        seen.filters.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
    g_slist_free(filters);
    if (GtkFileFilter* shown = gtk_file_chooser_get_filter(chooser))
        seen.filter = gtk_file_filter_get_name(shown);
    modder.seen.push_back(seen);
    const size_t turn = modder.seen.size() - 1;
    const std::string name = turn < modder.names.size() ? modder.names[turn] : "";
    if (name.empty()) {
        Answer(dialog, GTK_RESPONSE_CANCEL);
    } else if (saving) {
        gtk_file_chooser_set_current_name(chooser, name.c_str());
        modder.typed = true;
    } else {
        gtk_file_chooser_select_filename(chooser, (std::string(folder ? folder : "") + "/" + name).c_str());
        modder.typed = true;
    }
    g_free(folder);
    return G_SOURCE_CONTINUE;
}

// The sample game, with the program started from its Car Keeper folder, where
// a copy of its package is named in upper case.
class CarKeeperDialogs : public testing::Test {
protected:
    void SetUp() override
    {
        if (!gtk_init_check(nullptr, nullptr))
            GTEST_SKIP() << "no display";
        WriteSampleTree(dir / "game");
        start = fs::path(WriteSampleCars(dir / "game")).parent_path().string();
        fs::copy_file(fs::path(start) / PACKAGE, fs::path(start) / UPPER_PACKAGE);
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
    // Each chooser opened, in the start folder with both packages listed under
    // the filter it shows first.
    void ExpectEveryChooserInTheStartFolder(size_t count) const
    {
        ASSERT_EQ(modder.seen.size(), count);
        for (const Seen& seen : modder.seen) {
            EXPECT_EQ(seen.folder, fs::canonical(start).string()) << seen.title;
            EXPECT_EQ(seen.listed, PACKAGES) << seen.title;
            ASSERT_FALSE(seen.filters.empty()) << seen.title;
            EXPECT_EQ(seen.filter, seen.filters[0]) << seen.title;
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
    EXPECT_EQ(modder.seen[0].filters, (std::vector<std::string>{"Brakkon Cars(*.bpk)", "All files(*.*)"}));
    EXPECT_EQ(view.ControlText(IDC_PACKAGE), "-");
    view.Attach(nullptr);
}

// BLUESTREAK2.BPK is listed under "Brakkon Cars(*.bpk)", and loads from there.
TEST_F(CarKeeperDialogs, LoadListsAndLoadsAPackageNamedInUpperCase)
{
    AnsweredWindow view;
    modder.names = {UPPER_PACKAGE};
    CarKeeperDialog dialog(view, dir / "game", dir / "temp");
    ShowCars(view, dialog);
    dialog.OnCommand(IDC_LOAD);
    ExpectEveryChooserInTheStartFolder(1);
    EXPECT_EQ(modder.seen[0].filter, "Brakkon Cars(*.bpk)");
    EXPECT_EQ(view.ControlText(IDC_PACKAGE), (fs::canonical(start) / UPPER_PACKAGE).string());
    EXPECT_EQ(view.ControlText(IDC_NAME), "Blue Streak");
    EXPECT_TRUE(view.messages.empty());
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
    EXPECT_EQ(modder.seen[0].filters, (std::vector<std::string>{"Brakkon Cars (*.bpk)", "All files (*.*)"}));
    EXPECT_EQ(modder.seen[1].filters, std::vector<std::string>{"All Files (*.*)"});
    EXPECT_TRUE(fs::is_regular_file(start + "/red_wing.bpk"));
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0], "Car exported correctly to " + fs::canonical(start).string() + "/red_wing.bpk");
    view.Attach(nullptr);
}

}  // namespace
