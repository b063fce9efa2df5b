#pragma once
// Files dropped on the web view from another program. WebKit would take such a drop as a
// navigation to the file (which the navigation guard refuses, losing the files); here the drop
// is taken first, as a URI list, its local files handed on as paths, and WebKit never sees it.
// Drags that start inside this program (the page's own) go to WebKit as before.
#include <gtk/gtk.h>

#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace zuno::core::app {

using FilesDropped = std::function<void(std::vector<std::filesystem::path>)>;

// The local paths of a text/uri-list, in order; URIs that are not file:// (or name another
// host) are skipped.
std::vector<std::filesystem::path> dropped_local_paths(const std::vector<std::string>& uris);

// Main thread: takes drops from other programs on `web_view` (its handlers run before the web
// view's own) and hands their paths to `on_drop`.
void connect_file_drop(GtkWidget* web_view, FilesDropped on_drop);

}  // namespace zuno::core::app
