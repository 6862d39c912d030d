// The GTK window opens over the sample game, lists its cars, shows a clicked
// car with its preview, and closes; a removed car leaves no line selected.
#include "carkeeperdialog.h"
#include "gtkcarkeeperview.h"
#include "samplegame.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <string>
#include <vector>

TEST(CarKeeperWindow, OpensShowsACarAndCloses)
{
    if (!gtk_init_check(nullptr, nullptr))
        GTEST_SKIP() << "no display";
    ScratchDir dir;
    WriteSampleTree(dir / "game");
    WriteSampleCars(dir / "game");
    {
        GtkCarKeeperView view;
        CarKeeperDialog dialog(view, dir / "game", dir / "temp");
        view.Attach(&dialog);
        dialog.OnInitDialog();
        view.ShowAndSettle();
        EXPECT_EQ(view.ListSelection(), -1);
        view.ClickListLine(2);
        EXPECT_EQ(view.ListSelection(), 2);
        EXPECT_EQ(view.ControlText(IDC_NAME), "Red Wing");
        EXPECT_EQ(view.ControlText(IDC_STATUS), "Installed");
        EXPECT_EQ(view.ControlText(IDC_FOLDER), "red_wing_(1_2)");
        view.Attach(nullptr);
    }
    while (gtk_events_pending())
        gtk_main_iteration();
}

namespace {
// The window with its questions answered Yes and its messages kept.
class AnsweredWindow : public GtkCarKeeperView {
public:
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
    void ShowMessage(const std::string& text, const std::string&, MessageKind) override { messages.push_back(text); }
    std::vector<std::string> messages;
};
}  // namespace

// After Remove, Yes no line stays highlighted while the fields are empty and
// Export and Remove grey: the list has no selection, and a click on the line
// that took the removed car's place shows that car.
TEST(CarKeeperWindow, ARemovedCarLeavesNoLineSelected)
{
    if (!gtk_init_check(nullptr, nullptr))
        GTEST_SKIP() << "no display";
    ScratchDir dir;
    WriteSampleTree(dir / "game");
    WriteSampleCars(dir / "game");
    // A second add-on car after Red Wing in the list.
    const std::string cars = dir / "game/TrkData/Cars/";
    std::filesystem::copy(cars + "red_wing_(1_2)", cars + "red_wing_copy", std::filesystem::copy_options::recursive);
    {
        AnsweredWindow view;
        CarKeeperDialog dialog(view, dir / "game", dir / "temp");
        view.Attach(&dialog);
        dialog.OnInitDialog();
        view.ShowAndSettle();
        view.ClickListLine(2);
        ASSERT_EQ(view.ControlText(IDC_NAME), "Red Wing");
        dialog.OnCommand(IDC_REMOVE);
        view.ShowAndSettle();
        EXPECT_TRUE(view.messages.empty());
        EXPECT_EQ(view.ListSelection(), -1);
        EXPECT_EQ(view.ControlText(IDC_NAME), "");
        EXPECT_FALSE(view.ControlEnabled(IDC_REMOVE));
        view.ClickListLine(2);
        EXPECT_EQ(view.ListSelection(), 2);
        EXPECT_EQ(view.ControlText(IDC_FOLDER), "red_wing_copy");
        EXPECT_TRUE(view.ControlEnabled(IDC_EXPORT));
        view.Attach(nullptr);
    }
    while (gtk_events_pending())
        gtk_main_iteration();
}
