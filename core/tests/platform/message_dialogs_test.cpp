// The GTK message dialog under Xvfb: outside text is shown as it stands (never read as markup),
// the buttons carry the request's captions, and each response reaches the caller as its answer.
#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

#include "app/gtk_fixture.hpp"
#include "platform/gtk/file_chooser_dialogs.hpp"
#include "platform/gtk/message_dialogs.hpp"

namespace zuno::core::platform::gtk {
namespace {

// The texts of the dialog's message labels, primary first.
std::vector<std::string> message_texts(GtkWidget* dialog, bool& any_markup) {
    std::vector<std::string> texts;
    GtkWidget* area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog));
    // The list is ours to free, the labels in it are not.
    GList* children = gtk_container_get_children(GTK_CONTAINER(area));
    for (GList* item = children; item != nullptr; item = item->next) {
        // The visible flag is the label's own and doesn't depend on its parents, so this works for
        // a dialog that isn't on screen. An unused secondary label is hidden and left out.
        if (GTK_IS_LABEL(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
            // Gives the text after any parsing: a label that read its text as markup would have
            // lost the tags here.
            texts.emplace_back(gtk_label_get_text(GTK_LABEL(item->data)));
            // Only ever set, never cleared: the caller starts it as false, and one label with
            // markup is enough.
            any_markup = any_markup || gtk_label_get_use_markup(GTK_LABEL(item->data));
        }
    }
    g_list_free(children);
    return texts;
}

// The labels of the dialog's buttons for these responses, in order; "(none)" for a response
// without a button.
std::vector<std::string> button_labels(GtkWidget* dialog, std::initializer_list<gint> responses) {
    std::vector<std::string> labels;
    for (gint response : responses) {
        GtkWidget* button = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), response);
        // The placeholder keeps the result in step with `responses`, so a caller can index it by
        // the position of the response it asked for.
        labels.emplace_back(button != nullptr ? gtk_button_get_label(GTK_BUTTON(button))
                                              : "(none)");
    }
    return labels;
}

using MessageDialogsTest = zuno::testing::GtkTest;

TEST_F(MessageDialogsTest, ShowsFolderNamesLiterallyNeverAsMarkup) {
    // Holds an unclosed tag and an entity. Read as markup it would be malformed, and the entity
    // alone would shrink to a plain "&"; either way the text would differ from the string.
    const std::string folder = "/music/<b>&amp; x";
    dialogs::MessageDialogRequest request{dialogs::MessageKind::Information,
                                          "Open a folder",
                                          "Add this folder?\n\n" + folder,
                                          dialogs::MessageButtons::YesNoCancel,
                                          {"Add to <i>library</i>", "Play_once", "Cancel"}};
    GtkWidget* dialog = make_message_dialog(request);
    bool any_markup = false;
    EXPECT_EQ(message_texts(dialog, any_markup),
              (std::vector<std::string>{"Open a folder", "Add this folder?\n\n" + folder}));
    EXPECT_FALSE(any_markup);
    // The button gives back the label as it was set, so a caption escaped on the way, such as
    // "Play__once" or "&lt;i&gt;", would fail this.
    EXPECT_EQ(button_labels(dialog, {GTK_RESPONSE_YES, GTK_RESPONSE_NO, GTK_RESPONSE_CANCEL}),
              (std::vector<std::string>{"Add to <i>library</i>", "Play_once", "Cancel"}))
        << "captions as written: no markup, no mnemonic";
    // GTK itself holds a reference to a toplevel window, so the dialog stays until it is destroyed
    // explicitly.
    gtk_widget_destroy(dialog);
}

TEST_F(MessageDialogsTest, TheKindAndThePlatformsOwnButtons) {
    // Neither buttons nor captions are given here: the default is a single OK button with the
    // platform's own label.
    GtkWidget* warning = make_message_dialog(
        {dialogs::MessageKind::Warning, "Couldn't open the file", "1 of them", {}, {}});
    // Starts as a type neither dialog should have, so the expected value must come from the
    // property.
    GtkMessageType type = GTK_MESSAGE_OTHER;
    g_object_get(warning, "message-type", &type, nullptr);
    EXPECT_EQ(type, GTK_MESSAGE_WARNING);
    const auto only = button_labels(warning, {GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL});
    EXPECT_NE(only[0], "(none)");
    EXPECT_EQ(only[1], "(none)") << "ok alone";
    gtk_widget_destroy(warning);

    // Two buttons but one caption. Captions go by position: OK takes "Play once", and Cancel finds
    // none left.
    GtkWidget* question = make_message_dialog({dialogs::MessageKind::Information,
                                               "t",
                                               "b",
                                               dialogs::MessageButtons::OkCancel,
                                               {"Play once"}});
    g_object_get(question, "message-type", &type, nullptr);
    EXPECT_EQ(type, GTK_MESSAGE_INFO);
    const auto labels = button_labels(question, {GTK_RESPONSE_OK, GTK_RESPONSE_CANCEL});
    EXPECT_EQ(labels[0], "Play once");
    EXPECT_NE(labels[1], "(none)") << "a missing caption keeps the platform's own";
    gtk_widget_destroy(question);
}

TEST_F(MessageDialogsTest, EachResponseIsItsAnswer) {
    // The last two rows are no button at all: the window being closed, and a dialog that ends
    // without a response. Both must come out as Closed, distinct from a click on Cancel.
    const struct {
        gint response;
        dialogs::MessageAnswer answer;
    } rows[] = {{GTK_RESPONSE_YES, dialogs::MessageAnswer::Yes},
                {GTK_RESPONSE_NO, dialogs::MessageAnswer::No},
                {GTK_RESPONSE_OK, dialogs::MessageAnswer::Ok},
                {GTK_RESPONSE_CANCEL, dialogs::MessageAnswer::Cancel},
                {GTK_RESPONSE_DELETE_EVENT, dialogs::MessageAnswer::Closed},
                {GTK_RESPONSE_NONE, dialogs::MessageAnswer::Closed}};
    for (const auto& row : rows) {
        // The response is printed on failure, since the loop alone wouldn't tell which row broke.
        EXPECT_EQ(message_answer_of(row.response), row.answer) << row.response;
    }

    // Through the service: shown on the main thread, answered once the dialog responds.
    FileChooserDialogs service(*main_);
    // Empty until the callback runs, so a dialog that hasn't been answered can't be mistaken for
    // any answer.
    std::optional<dialogs::MessageAnswer> answer;
    service.show_message({dialogs::MessageKind::Information,
                          "Add a folder to your library",
                          "b",
                          dialogs::MessageButtons::OkCancel,
                          {"Add folder", "Cancel"}},
                         [&](dialogs::MessageAnswer given) { answer = given; });
    GtkWidget* shown = nullptr;
    ASSERT_TRUE(wait_for(
        [&] {
            // Looked up by type and visibility, not by title. As with any toplevel list, only the
            // list is freed, and `shown` stays a borrowed pointer.
            GList* windows = gtk_window_list_toplevels();
            for (GList* item = windows; item != nullptr; item = item->next) {
                if (GTK_IS_MESSAGE_DIALOG(item->data) &&
                    gtk_widget_get_visible(GTK_WIDGET(item->data))) {
                    shown = GTK_WIDGET(item->data);
                }
            }
            g_list_free(windows);
            return shown != nullptr;
        },
        20));
    // Responds as a click on "Add folder" would. OK is used because a dialog that merely went away
    // would give Closed, not Ok.
    gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_OK);
    ASSERT_TRUE(wait_for([&] { return answer.has_value(); }, 20));
    EXPECT_EQ(*answer, dialogs::MessageAnswer::Ok);
}

}  // namespace
}  // namespace zuno::core::platform::gtk
