// The GTK window opens over the sample game, lists its cars, shows a clicked
// car with its preview, and closes; a removed car leaves no line selected;
// long texts keep the window's size.
#include "answeredwindow.h"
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
        ShowCars(view, dialog);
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
        ShowCars(view, dialog);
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

// Texts from packages and car files do not size the window: a long list line,
// a long name and version, a comment of one long word and of many lines and a
// long package path leave it as it is, so no panel is pushed off the screen.
TEST(CarKeeperWindow, LongTextsKeepTheWindowsSize)
{
    if (!gtk_init_check(nullptr, nullptr))
        GTEST_SKIP() << "no display";
    GtkCarKeeperView view;
    view.AddListItem("Red Wing (1.2)");
    view.ShowAndSettle();
    int width = 0, height = 0;
    view.WindowSize(width, height);
    ASSERT_GT(width, 0);

    const std::string word(300, 'x');
    std::string lines;
    for (int i = 0; i < 120; ++i)
        lines += "line\n";
    view.AddListItem(word + " (1.0)");
    view.SetControlText(IDC_NAME, word);
    view.SetControlText(IDC_VERSION, word);
    view.SetControlText(IDC_STATUS, word);
    view.SetControlText(IDC_FOLDER, word);
    for (const std::string& comment : {word, lines}) {
        view.SetControlText(IDC_COMMENT, comment);
        std::string path;
        for (int i = 0; i < 20; ++i)
            path += "/" + std::string(40, 'x');
        view.SetControlText(IDC_PACKAGE, path + "/car.bpk");
        view.ShowAndSettle();
        int w = 0, h = 0;
        view.WindowSize(w, h);
        EXPECT_EQ(w, width) << comment.substr(0, 8);
        EXPECT_EQ(h, height) << comment.substr(0, 8);
        // Lines broken inside a word show no hyphen that the text lacks.
        EXPECT_FALSE(view.ControlDrawsExtraGlyphs(IDC_PACKAGE));
        EXPECT_FALSE(view.ControlDrawsExtraGlyphs(IDC_COMMENT)) << comment.substr(0, 8);
    }
    while (gtk_events_pending())
        gtk_main_iteration();
}
