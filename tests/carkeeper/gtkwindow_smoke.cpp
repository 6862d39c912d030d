// The GTK window opens over the sample game, lists its cars, shows a clicked
// car with its preview, and closes.
#include "carkeeperdialog.h"
#include "gtkcarkeeperview.h"
#include "samplegame.h"
#include "scratchdir.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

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
