#pragma once
// WebDriver automation of the one web view: a context that takes sessions, each of which is
// told the application's name and version and gets the given view as its browsing context.
#include <string>
#include <string_view>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace zuno::core::platform::gtk {

// Lets `context` take WebDriver sessions. Call before the context has a web view: only one
// context per process may allow automation.
void allow_automation(WebKitWebContext* context);

// Answers the sessions that start on `context`: each gets the application's `name` and
// `version` ("major.minor.micro"; missing or unreadable parts count as 0), and its first
// request for a browsing context gets `view`, every later one none (the program opens no other
// window). `view` must have been built with "is-controlled-by-automation"; the handlers end
// with it. Main thread only.
void answer_automation_sessions(WebKitWebContext* context, WebKitWebView* view,
                                const std::string& name, std::string_view version);

}  // namespace zuno::core::platform::gtk
