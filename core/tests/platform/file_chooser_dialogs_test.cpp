// The GTK dialog service under Xvfb with a D-Bus session and GTK_USE_PORTAL=0: without a desktop
// portal the chooser is a window of this process, found among the toplevel windows by its
// title. A cancel given to that window answers nothing chosen; the save form carries its title,
// its suggested name and overwrite confirmation.
#include <gtk/gtk.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/gtk_fixture.hpp"
#include "platform/gtk/file_chooser_dialogs.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace zuno::core::platform::gtk {
namespace {

// A filter's glob patterns, from its serialised form: (name, [(0 = glob pattern, pattern), ...]).
std::vector<std::string> glob_patterns(GtkFileFilter* filter) {
    // GTK 3 gives a filter's name but has no getter for its rules, so the patterns are read back
    // from the form it would be saved in.
    GVariant* form = gtk_file_filter_to_gvariant(filter);
    // The form comes back floating; sinking it takes a reference of our own, which the unref at
    // the end gives up.
    g_variant_ref_sink(form);
    // Child 1 is the rule list, child 0 the name. This is a new reference too, so it needs its own
    // unref.
    GVariant* rules = g_variant_get_child_value(form, 1);
    std::vector<std::string> patterns;
    for (gsize i = 0; i < g_variant_n_children(rules); ++i) {
        guint32 kind = 0;
        const gchar* pattern = nullptr;
        // "&s" lends a pointer into the data of `rules` instead of copying the string, so the
        // pattern has to be copied into the vector before the unrefs below.
        g_variant_get_child(rules, i, "(u&s)", &kind, &pattern);
        // A MIME type rule would have another kind; it fails here rather than passing as a glob.
        EXPECT_EQ(kind, 0u);
        patterns.emplace_back(pattern);
    }
    g_variant_unref(rules);
    g_variant_unref(form);
    return patterns;
}

class FileChooserDialogsTest : public zuno::testing::GtkTest {
  protected:
    void SetUp() override {
        ::setenv("GTK_USE_PORTAL", "0", 1);  // read when the first chooser is made
        GtkTest::SetUp();
    }

    // The visible file chooser window with that title, once it is shown.
    GtkWidget* shown_chooser(const std::string& title) {
        // Stays null when no window matches in time, so callers assert on the result before they
        // use it.
        GtkWidget* found = nullptr;
        wait_for(
            [&] {
                // The list is the caller's to free, but the windows in it are only borrowed:
                // g_list_free drops the links and leaves the widgets alone.
                GList* windows = gtk_window_list_toplevels();
                for (GList* item = windows; item != nullptr; item = item->next) {
                    auto* window = GTK_WINDOW(item->data);
                    const char* shown = gtk_window_get_title(window);
                    // A window may have no title, so null is ruled out before the comparison: a
                    // std::string can't be compared with a null pointer. The type check keeps
                    // other toplevels out, even one with the same title.
                    if (GTK_IS_FILE_CHOOSER_DIALOG(window) && shown != nullptr && title == shown &&
                        gtk_widget_get_visible(GTK_WIDGET(window))) {
                        found = GTK_WIDGET(window);
                    }
                }
                g_list_free(windows);
                return found != nullptr;
            },
            20);
        return found;
    }
};

TEST_F(FileChooserDialogsTest, AFolderPickerWithItsTitleAnswersNothingWhenCancelled) {
    FileChooserDialogs service(*main_);
    // Two levels: the outer optional tells whether the callback has run, the answer inside it
    // whether anything was chosen. Empty at first, it holds an answer equal to nullopt after a
    // cancel.
    std::optional<dialogs::DialogAnswer> answer;
    service.pick_folder({"Add a music folder"},
                        [&](dialogs::DialogAnswer given) { answer = std::move(given); });
    GtkWidget* chooser = shown_chooser("Add a music folder");
    ASSERT_NE(chooser, nullptr) << "a chooser window titled as asked";
    EXPECT_EQ(gtk_file_chooser_get_action(GTK_FILE_CHOOSER(chooser)),
              GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(chooser)), nullptr) << "no parent";
    // Emits the dialog's response signal, as a click on its Cancel button would, so no input has
    // to be simulated.
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    // Checks the outer level only; a cancel counts as an answer here, and the next line looks at
    // what it holds.
    ASSERT_TRUE(wait_for([&] { return answer.has_value(); }, 20));
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(FileChooserDialogsTest, TheSaveFormShowsItsTitleAndNameWithOverwriteConfirmation) {
    FileChooserDialogs service(*main_);
    std::optional<dialogs::DialogAnswer> answer;
    service.pick_save_file({"Export library ledger", "ledger.csv", {{"CSV", {"csv"}}}},
                           [&](dialogs::DialogAnswer given) { answer = std::move(given); });
    GtkWidget* chooser = shown_chooser("Export library ledger");
    ASSERT_NE(chooser, nullptr);
    auto* as_chooser = GTK_FILE_CHOOSER(chooser);
    EXPECT_EQ(gtk_file_chooser_get_action(as_chooser), GTK_FILE_CHOOSER_ACTION_SAVE);
    // GTK returns a newly allocated string for the typed name, so it goes into an owning pointer.
    GCharPtr name{gtk_file_chooser_get_current_name(as_chooser)};
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name.get(), "ledger.csv");
    EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(as_chooser));
    // This is the filter in effect, not the list of those on offer: the request's filter has to be
    // selected already when the form opens. The pointer is borrowed from the chooser.
    GtkFileFilter* filter = gtk_file_chooser_get_filter(as_chooser);
    ASSERT_NE(filter, nullptr);
    EXPECT_STREQ(gtk_file_filter_get_name(filter), "CSV");
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(wait_for([&] { return answer.has_value(); }, 20));
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(FileChooserDialogsTest, APlaylistSaveOffersOneFilterWithBothPatterns) {
    FileChooserDialogs service(*main_);
    std::optional<dialogs::DialogAnswer> answer;
    // One call with two extensions has to give one filter with two patterns, not two filters the
    // user must switch between.
    service.pick_save_file(
        dialogs::add_dialog_filter(dialogs::SaveDialogRequest{"Save playlist", "Mix.m3u8", {}},
                                   "M3U8", {"m3u8", "m3u"}),
        [&](dialogs::DialogAnswer given) { answer = std::move(given); });
    GtkWidget* chooser = shown_chooser("Save playlist");
    ASSERT_NE(chooser, nullptr);
    auto* as_chooser = GTK_FILE_CHOOSER(chooser);
    // The list belongs to the caller, the filters to the chooser. Freeing the list therefore
    // leaves `filter` usable, as long as the chooser is still there.
    GSList* filters = gtk_file_chooser_list_filters(as_chooser);
    ASSERT_EQ(g_slist_length(filters), 1u) << "one filter";
    auto* filter = GTK_FILE_FILTER(filters->data);
    g_slist_free(filters);
    EXPECT_STREQ(gtk_file_filter_get_name(filter), "M3U8");
    // Each extension becomes a glob, "m3u8" giving "*.m3u8", in the order of the request. Read
    // before the response below, while the chooser still holds the filter.
    EXPECT_EQ(glob_patterns(filter), (std::vector<std::string>{"*.m3u8", "*.m3u"}));
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(wait_for([&] { return answer.has_value(); }, 20));
    EXPECT_EQ(*answer, std::nullopt);
}

TEST_F(FileChooserDialogsTest, TheOpenFormShowsItsTitleAndTheImportFilterWithBothPatterns) {
    FileChooserDialogs service(*main_);
    std::optional<dialogs::DialogAnswer> answer;
    // The same helper serves open requests, so the filter is checked here on its own: its name
    // differs from the save form's while the patterns are the same.
    service.pick_open_file(
        dialogs::add_dialog_filter(dialogs::OpenDialogRequest{"Import playlist", {}}, "M3U",
                                   {"m3u8", "m3u"}),
        [&](dialogs::DialogAnswer given) { answer = std::move(given); });
    GtkWidget* chooser = shown_chooser("Import playlist");
    ASSERT_NE(chooser, nullptr);
    auto* as_chooser = GTK_FILE_CHOOSER(chooser);
    EXPECT_EQ(gtk_file_chooser_get_action(as_chooser), GTK_FILE_CHOOSER_ACTION_OPEN);
    EXPECT_FALSE(gtk_file_chooser_get_select_multiple(as_chooser)) << "one file";
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(chooser)), nullptr) << "no parent";
    // As in the save case, only the list is freed; the filter is read while the dialog is open.
    GSList* filters = gtk_file_chooser_list_filters(as_chooser);
    ASSERT_EQ(g_slist_length(filters), 1u) << "one filter";
    auto* filter = GTK_FILE_FILTER(filters->data);
    g_slist_free(filters);
    EXPECT_STREQ(gtk_file_filter_get_name(filter), "M3U");
    EXPECT_EQ(glob_patterns(filter), (std::vector<std::string>{"*.m3u8", "*.m3u"}));
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    ASSERT_TRUE(wait_for([&] { return answer.has_value(); }, 20));
    EXPECT_EQ(*answer, std::nullopt);
}

}  // namespace
}  // namespace zuno::core::platform::gtk
