/*
 * Turns a reply into a WebKit response and finishes the request with it, moving the body to the
 * heap so that its bytes are shared with GLib instead of copied.
 */
#include "platform/gtk/scheme_response.hpp"

#include "platform/gtk/gobject_ptr.hpp"

namespace zuno::core::platform::gtk {

void finish_scheme_request(WebKitURISchemeRequest* request, SchemeReply reply) {
    // The stream may be read after this function has returned, so the string belongs to the
    // GBytes, whose free function deletes it with the last reference.
    auto* text = new std::string(std::move(reply.body));
    GBytesPtr bytes(g_bytes_new_with_free_func(
        text->data(), text->size(), [](gpointer p) { delete static_cast<std::string*>(p); }, text));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = adopt(webkit_uri_scheme_response_new(
        stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(reply.status),
                                          nullptr);
    if (reply.content_type) {
        webkit_uri_scheme_response_set_content_type(response.get(), reply.content_type->c_str());
    }
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : reply.headers) {
        // Appending keeps repeated names: two entries with the same name stay two headers.
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace zuno::core::platform::gtk
