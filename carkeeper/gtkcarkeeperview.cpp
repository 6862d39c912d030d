/*
 * Builds the Car Keeper window in GTK 3 and carries out the view calls the dialog controller makes
 * on it. The constructor lays out three framed panels and records each widget in a map under its
 * control id, so later calls reach a control by id. Button clicks and list selection changes reach
 * the controller through a pointer to the view's dialog pointer, so Attach can set or clear the
 * controller after the signals are connected. List changes the program makes itself raise a quiet
 * flag so that they are not reported as selections. Message boxes and file choosers run modally
 * and return what the user picked.
 */
#include "gtkcarkeeperview.h"

#include "dialogstart.h"
#include "filterglob.h"
#include "savename.h"

#include "carkeeperdialog.h"

#include <cstdio>
#include <gtk/gtk.h>

namespace {

// The preview area's size in pixels (the dialog's 119 x 89 units).
constexpr int PREVIEW_AREA_WIDTH = 178;
constexpr int PREVIEW_AREA_HEIGHT = 145;
constexpr int COMMENT_BOX_HEIGHT = 110;

// Texts from the game's files may be in a Windows code page: show what is valid.
std::string Displayable(const std::string& text)
{
    // Valid UTF-8 is shown unchanged. Any other text is read as Windows-1252, and a text that
    // fails to convert shows as empty.
    if (g_utf8_validate(text.c_str(), -1, nullptr))
        return text;
    gchar* converted = g_convert(text.c_str(), -1, "UTF-8", "WINDOWS-1252", nullptr, nullptr, nullptr);
    std::string out = converted ? converted : "";
    g_free(converted);
    return out;
}

}  // namespace

// The state shared by the view and its GTK callbacks. The view owns it through w_, and the
// callbacks receive a raw pointer to it as their signal data.
struct GtkCarKeeperView::Widgets {
    GtkWidget* window = nullptr;
    GtkListStore* store = nullptr;
    GtkWidget* list = nullptr;
    GtkWidget* previewArea = nullptr;
    // The pixbuf borrows the bytes of previewPixels (it is created with no destroy function), so
    // previewPixels must not change while preview is set.
    GdkPixbuf* preview = nullptr;
    std::vector<uint8_t> previewPixels;
    // Holds every widget reachable by control id. ControlText, SetControlText and EnableControl
    // look controls up here and ignore ids that are missing.
    std::map<int, GtkWidget*> controls;
    bool quiet = false;  // list changes made by the program are no selection
    // Points at the view's dialog_ field, not at a dialog. Callbacks read it at each event, so
    // while it is null (before Attach or after Attach(nullptr)) events are dropped.
    CarKeeperDialog** dialog = nullptr;
};

namespace {

using Widgets = GtkCarKeeperView::Widgets;

// The signal data of one button: the control id it reports. Clicks() keeps it alive, because GTK
// stores only the raw pointer.
struct Click {
    Widgets* w;
    int control;
};

void OnClicked(GtkButton*, gpointer data)
{
    auto* click = static_cast<Click*>(data);
    if (*click->w->dialog)
        (*click->w->dialog)->OnCommand(click->control);
}

void OnSelectionChanged(GtkTreeSelection*, gpointer data)
{
    auto* w = static_cast<Widgets*>(data);
    if (!w->quiet && *w->dialog)
        (*w->dialog)->OnCommand(IDC_CARLIST);
}

// Quitting gtk_main makes Run return. Returning TRUE stops GTK's default handler from destroying
// the window, which the destructor does instead.
gboolean OnCloseWindow(GtkWidget*, GdkEvent*, gpointer)
{
    gtk_main_quit();
    return TRUE;  // the view hides and destroys its window itself
}

gboolean OnDrawPreview(GtkWidget* area, cairo_t* cr, gpointer data)
{
    auto* w = static_cast<Widgets*>(data);
    int width = gtk_widget_get_allocated_width(area);
    int height = gtk_widget_get_allocated_height(area);
    if (w->preview) {
        // The image is scaled to the area's allocated size on every draw, so it stretches if the
        // proportions differ; the scaled copy is released right after painting.
        GdkPixbuf* scaled = gdk_pixbuf_scale_simple(w->preview, width, height, GDK_INTERP_BILINEAR);
        gdk_cairo_set_source_pixbuf(cr, scaled, 0, 0);
        cairo_paint(cr);
        g_object_unref(scaled);
        return TRUE;
    }
    // Without an image the area gets a grey fill and the words "no preview" on a white box. The
    // box is centred across and placed 5 pixels above the middle.
    cairo_set_source_rgb(cr, 0.83, 0.82, 0.78);
    cairo_paint(cr);
    PangoLayout* layout = gtk_widget_create_pango_layout(area, "no preview");
    int textWidth, textHeight;
    pango_layout_get_pixel_size(layout, &textWidth, &textHeight);
    double x = width / 2.0 - textWidth / 2.0;
    double y = height / 2.0 - 5;
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_rectangle(cr, x, y, textWidth, textHeight);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_move_to(cr, x, y);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    return TRUE;
}

// Creates a labelled button that sends control to the dialog and records it in the controls map,
// enabled or not. The Click it points to lives in clicks, which must outlive the button.
GtkWidget* Button(Widgets* w, std::vector<std::unique_ptr<Click>>& clicks, int control, const char* text, bool enabled)
{
    GtkWidget* button = gtk_button_new_with_label(text);
    clicks.push_back(std::make_unique<Click>(Click{w, control}));
    g_signal_connect(button, "clicked", G_CALLBACK(OnClicked), clicks.back().get());
    gtk_widget_set_sensitive(button, enabled);
    w->controls[control] = button;
    return button;
}

GtkWidget* Label(const char* text)
{
    GtkWidget* label = gtk_label_new(text);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    return label;
}

// A line broken inside a word gets no hyphen: a path would read as another one.
void NoHyphens(GtkWidget* label)
{
    PangoAttrList* attributes = pango_attr_list_new();
    pango_attr_list_insert(attributes, pango_attr_insert_hyphens_new(FALSE));
    gtk_label_set_attributes(GTK_LABEL(label), attributes);
    pango_attr_list_unref(attributes);
}

// A box of the width its panel gives it, in which label wraps (never wider: a
// long word is broken) and scrolls (never taller): long texts from package
// names or car files leave the window's size as it is.
GtkWidget* ScrollingText(GtkWidget* label, PangoWrapMode wrap, GtkShadowType shadow)
{
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_line_wrap_mode(GTK_LABEL(label), wrap);
    NoHyphens(label);
    // A maximum of one character makes the label ask for almost no width, so the surrounding panel
    // sets the width and wrapping fills it.
    gtk_label_set_max_width_chars(GTK_LABEL(label), 1);
    gtk_widget_set_valign(label, GTK_ALIGN_START);
    GtkWidget* box = gtk_scrolled_window_new(nullptr, nullptr);
    // There is no horizontal scrollbar; a vertical one appears only when the text outgrows the
    // box.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(box), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(box), shadow);
    gtk_container_add(GTK_CONTAINER(box), label);
    return box;
}

GtkWidget* Frame(const char* caption, GtkWidget* child)
{
    GtkWidget* frame = gtk_frame_new(caption);
    gtk_container_set_border_width(GTK_CONTAINER(child), 6);
    gtk_container_add(GTK_CONTAINER(frame), child);
    return frame;
}

// One static vector holds the signal data of every button. The destructor clears it only after the
// window, and with it every button, has been destroyed.
std::vector<std::unique_ptr<Click>>& Clicks()
{
    static std::vector<std::unique_ptr<Click>> clicks;
    return clicks;
}

}  // namespace

GtkCarKeeperView::GtkCarKeeperView() : w_(std::make_unique<Widgets>())
{
    Widgets* w = w_.get();
    // Set before any signal is connected, since every callback dereferences this pointer.
    w->dialog = &dialog_;
    auto& clicks = Clicks();

    w->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(w->window), "Car Keeper v1.0");
    gtk_window_set_resizable(GTK_WINDOW(w->window), FALSE);
    g_signal_connect(w->window, "delete-event", G_CALLBACK(OnCloseWindow), nullptr);
    GtkWidget* panels = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(panels), 8);
    gtk_container_add(GTK_CONTAINER(w->window), panels);

    // New Car
    GtkWidget* newCar = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    gtk_box_pack_start(GTK_BOX(newCar), Button(w, clicks, IDC_LOAD, "Load Car Packet (*.bpk)", true), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(newCar), Label("Selected:"), FALSE, FALSE, 0);
    GtkWidget* package = Label("-");
    w->controls[IDC_PACKAGE] = package;
    // Wraps at any character, so a package path without spaces still breaks across lines.
    gtk_box_pack_start(GTK_BOX(newCar), ScrollingText(package, PANGO_WRAP_CHAR, GTK_SHADOW_NONE), TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(newCar), Button(w, clicks, IDC_IMPORT, "Import to Brakkon >>", false), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(newCar), Button(w, clicks, IDC_PREVIEW, "Preview", false), FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(panels), Frame("New Car", newCar), FALSE, FALSE, 0);

    // Installed Cars
    GtkWidget* installed = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
    // One string column with each car's shown name. Row order gives the indexes that
    // ListSelection, DeleteListItem and ClickListLine use.
    w->store = gtk_list_store_new(1, G_TYPE_STRING);
    w->list = gtk_tree_view_new_with_model(GTK_TREE_MODEL(w->store));
    gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(w->list), FALSE);
    gtk_tree_view_append_column(GTK_TREE_VIEW(w->list), gtk_tree_view_column_new_with_attributes(
                                                            "", gtk_cell_renderer_text_new(), "text", 0, nullptr));
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(w->list));
    // Selection changes, whether by the user or by ClickListLine, reach the dialog as IDC_CARLIST
    // unless quiet is set.
    g_signal_connect(selection, "changed", G_CALLBACK(OnSelectionChanged), w);
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    // A long car name scrolls in the list instead of widening the window.
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC, GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
    // Fixes the list's minimum size; with the policies above, long content scrolls instead of
    // growing the list.
    gtk_widget_set_size_request(scroll, 170, 320);
    gtk_container_add(GTK_CONTAINER(scroll), w->list);
    w->controls[IDC_CARLIST] = w->list;
    gtk_box_pack_start(GTK_BOX(installed), scroll, TRUE, TRUE, 0);
    gtk_box_pack_start(GTK_BOX(installed), Button(w, clicks, IDC_EXPORT, "<< Export to Car Packet (*.bpk)", false),
                       FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(installed), Button(w, clicks, IDC_REMOVE, "Remove from Brakkon", false), FALSE, FALSE,
                       0);
    gtk_box_pack_start(GTK_BOX(panels), Frame("Installed Cars", installed), FALSE, FALSE, 0);

    // Preview
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 6);
    GtkWidget* areaFrame = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(areaFrame), GTK_SHADOW_IN);
    w->previewArea = gtk_drawing_area_new();
    gtk_widget_set_size_request(w->previewArea, PREVIEW_AREA_WIDTH, PREVIEW_AREA_HEIGHT);
    g_signal_connect(w->previewArea, "draw", G_CALLBACK(OnDrawPreview), w);
    gtk_container_add(GTK_CONTAINER(areaFrame), w->previewArea);
    w->controls[IDC_PREVIEWAREA] = w->previewArea;
    gtk_grid_attach(GTK_GRID(grid), areaFrame, 0, 0, 2, 1);
    // Adds a caption in column 0 and a value label in column 1 at row top, and records the value
    // under control. A text too long for the column ends in an ellipsis.
    auto row = [&](int top, const char* caption, int control, const char* text) {
        gtk_grid_attach(GTK_GRID(grid), Label(caption), 0, top, 1, 1);
        GtkWidget* value = Label(text);
        gtk_label_set_ellipsize(GTK_LABEL(value), PANGO_ELLIPSIZE_END);
        // Takes the width the preview area leaves, never more.
        gtk_label_set_max_width_chars(GTK_LABEL(value), 1);
        gtk_widget_set_hexpand(value, TRUE);
        w->controls[control] = value;
        gtk_grid_attach(GTK_GRID(grid), value, 1, top, 1, 1);
    };
    row(1, "Name:", IDC_NAME, "");
    row(2, "Version:", IDC_VERSION, "");
    gtk_grid_attach(GTK_GRID(grid), Label("Comment:"), 0, 3, 2, 1);
    GtkWidget* comment = Label("");
    // Breaks at word boundaries, and inside a word only when a word alone is too long; the box
    // gets the preview's width and a fixed height.
    GtkWidget* commentBox = ScrollingText(comment, PANGO_WRAP_WORD_CHAR, GTK_SHADOW_IN);
    gtk_widget_set_size_request(commentBox, PREVIEW_AREA_WIDTH, COMMENT_BOX_HEIGHT);
    w->controls[IDC_COMMENT] = comment;
    gtk_grid_attach(GTK_GRID(grid), commentBox, 0, 4, 2, 1);
    row(5, "Status:", IDC_STATUS, "");
    row(6, "Folder:", IDC_FOLDER, "-");
    gtk_box_pack_start(GTK_BOX(panels), Frame("Preview", grid), FALSE, FALSE, 0);
}

// Drops the preview image and destroys the window with all its widgets. It then releases the
// view's own reference to the store, and only after that frees the buttons' signal data, when no
// button is left to use it.
GtkCarKeeperView::~GtkCarKeeperView()
{
    if (w_->preview)
        g_object_unref(w_->preview);
    if (w_->window)
        gtk_widget_destroy(w_->window);
    g_object_unref(w_->store);
    Clicks().clear();
}

// Blocks in gtk_main until OnCloseWindow quits it. The window is then hidden and stays alive until
// the view is destroyed.
void GtkCarKeeperView::Run()
{
    gtk_widget_show_all(w_->window);
    gtk_main();
    gtk_widget_hide(w_->window);
}

// Runs the main loop only until no events are pending, so a test can inspect the laid-out widgets
// without blocking.
void GtkCarKeeperView::ShowAndSettle()
{
    gtk_widget_show_all(w_->window);
    while (gtk_events_pending())
        gtk_main_iteration();
}

void GtkCarKeeperView::ClickListLine(int index)
{
    // As a click does: the cursor goes to the line, which selects it.
    GtkTreePath* path = gtk_tree_path_new_from_indices(index, -1);
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(w_->list), path, nullptr, FALSE);
    gtk_tree_path_free(path);
    // Handles the events the cursor move queued, so the dialog has seen the selection by the time
    // this returns.
    while (gtk_events_pending())
        gtk_main_iteration();
}

std::string GtkCarKeeperView::ControlText(int control) const
{
    auto it = w_->controls.find(control);
    // Ids that are not in the map, and controls that are not labels (buttons, the list, the
    // preview area), read as empty text.
    if (it == w_->controls.end() || !GTK_IS_LABEL(it->second))
        return "";
    return gtk_label_get_text(GTK_LABEL(it->second));
}

bool GtkCarKeeperView::ControlEnabled(int control) const
{
    auto it = w_->controls.find(control);
    return it != w_->controls.end() && gtk_widget_get_sensitive(it->second);
}

void GtkCarKeeperView::WindowSize(int& width, int& height) const
{
    // What the window asks for is what it takes: it cannot be resized.
    GtkRequisition natural;
    gtk_widget_get_preferred_size(w_->window, nullptr, &natural);
    width = natural.width;
    height = natural.height;
}

bool GtkCarKeeperView::ControlDrawsExtraGlyphs(int control) const
{
    auto it = w_->controls.find(control);
    if (it == w_->controls.end() || !GTK_IS_LABEL(it->second))
        return false;
    // Walks every run of every line in the label's current layout. A run with more glyphs than
    // characters drew something that is not in the text, such as an inserted hyphen.
    for (GSList* l = pango_layout_get_lines_readonly(gtk_label_get_layout(GTK_LABEL(it->second))); l; l = l->next)
        for (GSList* r = static_cast<PangoLayoutLine*>(l->data)->runs; r; r = r->next) {
            auto* run = static_cast<PangoGlyphItem*>(r->data);
            if (run->glyphs->num_glyphs > run->item->num_chars)
                return true;
        }
    return false;
}

void GtkCarKeeperView::SetControlText(int control, const std::string& text)
{
    auto it = w_->controls.find(control);
    // The text is made displayable first. Ids that are missing and controls that are not labels
    // ignore the call.
    if (it != w_->controls.end() && GTK_IS_LABEL(it->second))
        gtk_label_set_text(GTK_LABEL(it->second), Displayable(text).c_str());
}

void GtkCarKeeperView::EnableControl(int control, bool enabled)
{
    auto it = w_->controls.find(control);
    if (it != w_->controls.end())
        gtk_widget_set_sensitive(it->second, enabled);
}

void GtkCarKeeperView::ResetList()
{
    // Clearing removes the selected row, which would signal a selection change; quiet keeps that
    // from reaching the dialog.
    w_->quiet = true;
    gtk_list_store_clear(w_->store);
    w_->quiet = false;
}

void GtkCarKeeperView::AddListItem(const std::string& text)
{
    GtkTreeIter iter;
    gtk_list_store_append(w_->store, &iter);
    // Each text becomes one new last row, so the index of a row is the order in which it was
    // added.
    gtk_list_store_set(w_->store, &iter, 0, Displayable(text).c_str(), -1);
}

void GtkCarKeeperView::DeleteListItem(int index)
{
    GtkTreeIter iter;
    // An index past the end leaves the list unchanged.
    if (!gtk_tree_model_iter_nth_child(GTK_TREE_MODEL(w_->store), &iter, nullptr, index))
        return;
    // GTK moves the selection to the line that takes the deleted one's place;
    // the dialog shows no car after a deletion, so no line stays selected.
    w_->quiet = true;
    gtk_list_store_remove(w_->store, &iter);
    gtk_tree_selection_unselect_all(gtk_tree_view_get_selection(GTK_TREE_VIEW(w_->list)));
    w_->quiet = false;
}

int GtkCarKeeperView::ListSelection() const
{
    GtkTreeModel* model = nullptr;
    GtkTreeIter iter;
    GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(w_->list));
    // Returns -1 when no line is selected, otherwise the row's position counted from 0.
    if (!gtk_tree_selection_get_selected(selection, &model, &iter))
        return -1;
    GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
    int index = gtk_tree_path_get_indices(path)[0];
    gtk_tree_path_free(path);
    return index;
}

void GtkCarKeeperView::ShowPreview(const PreviewImage* image)
{
    // The old pixbuf is released before previewPixels is overwritten, because it reads those
    // bytes. A null image leaves preview null, which draws the placeholder.
    if (w_->preview)
        g_object_unref(w_->preview);
    w_->preview = nullptr;
    if (image) {
        w_->previewPixels = image->rgb;
        // Shares previewPixels without a copy, at three bytes per pixel with rows packed back to
        // back, so rgb must hold width*height*3 bytes. For example, a 4 x 2 image has 12-byte rows
        // and 24 bytes in all.
        w_->preview = gdk_pixbuf_new_from_data(w_->previewPixels.data(), GDK_COLORSPACE_RGB, FALSE, 8, image->width,
                                               image->height, image->width * 3, nullptr, nullptr);
    }
    // Asks for a redraw, in which OnDrawPreview paints the new image or the placeholder.
    gtk_widget_queue_draw(w_->previewArea);
}

void GtkCarKeeperView::ShowMessage(const std::string& text, const std::string& caption, MessageKind kind)
{
    // The text is passed as the argument of "%s", so percent signs in it are shown rather than
    // read as formats. The box blocks input to the main window until OK.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(w_->window), GTK_DIALOG_MODAL,
                                            kind == MessageKind::Error ? GTK_MESSAGE_ERROR : GTK_MESSAGE_INFO,
                                            GTK_BUTTONS_OK, "%s", Displayable(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

bool GtkCarKeeperView::AskYesNo(const std::string& text, const std::string& caption)
{
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(w_->window), GTK_DIALOG_MODAL, GTK_MESSAGE_QUESTION,
                                            GTK_BUTTONS_YES_NO, "%s", Displayable(text).c_str());
    gtk_window_set_title(GTK_WINDOW(box), caption.c_str());
    // Closing the box without an answer gives a response other than YES, which counts as no.
    int response = gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
    return response == GTK_RESPONSE_YES;
}

bool GtkCarKeeperView::ChooseFile(const FileDialogRequest& request, std::vector<std::string>& paths)
{
    GtkWidget* chooser = gtk_file_chooser_dialog_new(
        request.save ? "Save As" : "Open", GTK_WINDOW(w_->window),
        request.save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel", GTK_RESPONSE_CANCEL,
        request.save ? "_Save" : "_Open", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    // Each FileFilter becomes one GTK filter holding one glob per pattern in its list.
    for (const FileFilter& f : request.filters) {
        GtkFileFilter* filter = gtk_file_filter_new();
        gtk_file_filter_set_name(filter, f.label.c_str());
        // As on Windows: "*.bpk" lists RED_WING.BPK too, and "*.*" every file.
        for (const std::string& glob : CaseInsensitiveGlobs(f.pattern))
            gtk_file_filter_add_pattern(filter, glob.c_str());
        gtk_file_chooser_add_filter(fc, filter);
    }
    // Not GTK's list of recent files: the folder the modder started the program
    // from, where the packages lie beside it.
    gchar* here = g_get_current_dir();
    const DialogStart start = FileDialogStart(request.initialName, here);
    g_free(here);
    gtk_file_chooser_set_current_folder(fc, start.folder.c_str());
    if (request.save) {
        gtk_file_chooser_set_do_overwrite_confirmation(fc, TRUE);
        // Proposes only a real name. A pattern such as "*.bpk" leaves the name field empty, and so
        // does an initial name ending in '/'.
        if (!start.name.empty() && start.name.find('*') == std::string::npos)
            gtk_file_chooser_set_current_name(fc, start.name.c_str());
    } else {
        // Multiple selection applies only to opening; a save always yields one path.
        gtk_file_chooser_set_select_multiple(fc, request.multiSelect);
    }
    bool chosen = false;
    // Each accept reads the chosen files afresh. When the user declines to replace the file that
    // the default extension names, SaveNameWithExtension returns "" and the chooser runs again.
    // Cancel or close ends the loop with chosen false.
    while (!chosen && gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        paths.clear();
        GSList* files = gtk_file_chooser_get_filenames(fc);
        for (GSList* f = files; f; f = f->next) {
            paths.emplace_back(static_cast<char*>(f->data));
            g_free(f->data);
        }
        g_slist_free(files);
        chosen = true;
        if (request.save && !paths.empty()) {
            // Not replaced: back to the chooser.
            paths[0] = SaveNameWithExtension(paths[0], request.defaultExtension,
                                             [this](const std::string& text, const std::string& caption) {
                                                 return AskYesNo(text, caption);
                                             });
            chosen = !paths[0].empty();
        }
    }
    // A cancel returns no paths, not even those from an earlier accept that was then declined.
    if (!chosen)
        paths.clear();
    gtk_widget_destroy(chooser);
    // An accept with no file selected still returns false.
    return chosen && !paths.empty();
}

bool GtkCarKeeperView::PickFolder(const std::string& title, std::string& folder)
{
    GtkWidget* chooser =
        gtk_file_chooser_dialog_new(title.c_str(), nullptr, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Cancel",
                                    GTK_RESPONSE_CANCEL, "_Select", GTK_RESPONSE_ACCEPT, nullptr);
    bool chosen = false;
    if (gtk_dialog_run(GTK_DIALOG(chooser)) == GTK_RESPONSE_ACCEPT) {
        // A choice with no local path gives null and counts as not chosen.
        if (gchar* name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(chooser))) {
            folder = name;
            // The chosen folder is also printed to standard output and flushed at once, so a
            // reader of the output sees it without delay.
            std::printf("Selected Folder: %s\n", name);
            std::fflush(stdout);
            g_free(name);
            chosen = true;
        }
    }
    gtk_widget_destroy(chooser);
    return chosen;
}
