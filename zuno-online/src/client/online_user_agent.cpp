/*
 * Builds the User-Agent text from a version and a product page, keeping it fit for the header
 * check in ClientFactory::build.
 */
#include "zuno/online/client/online_user_agent.hpp"

namespace zuno::online {
namespace {

void append_visible_ascii(std::string& out, std::string_view piece) {
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        // Drops spaces, control characters and non-ASCII bytes: 1.2 beta becomes 1.2beta.
        if (byte >= 33 && byte <= 126) {
            out.push_back(c);
        }
    }
}

}  // namespace

std::string online_user_agent(std::string_view version, std::string_view product_page) {
    std::string agent = "Zuno/";
    append_visible_ascii(agent, version);
    agent += " ( ";
    append_visible_ascii(agent, product_page);
    agent += " )";
    return agent;
}

}  // namespace zuno::online
