/*
 * Holds the consent texts and the hosts the clients contact to each other, in English and in
 * Brazilian Portuguese. The domains are picked out of each text by pattern and compared in both
 * directions with the service list of the matching client, so a host left out of the text fails as
 * much as a domain no service uses. A second test ties the user agent to the version of this build
 * and checks the first service of the update client.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "zuno/core/locale/locale.hpp"
#include "zuno/core/online/online_client_configs.hpp"
#include "zuno/core/version.hpp"
#include "zuno/online/client/online_service.hpp"

namespace zuno::core::online {
namespace {

// The domains a consent text names, as in "• Covers: coverartarchive.org and archive.org".
std::set<std::string> named_domains(const std::string& text) {
    // The last label needs two or more letters, so "2.50" is no domain, and the full stop after
    // "archive.org." stays out of the match.
    static const std::regex domain(R"(\b[a-z0-9-]+(?:\.[a-z0-9-]+)*\.[a-z]{2,}\b)");
    std::set<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), domain);
         it != std::sregex_iterator(); ++it) {
        found.insert(it->str());
    }
    return found;
}

bool lies_in(std::string_view host, const std::string& domain) {
    // The added dot keeps whole labels together: "api.example.org" lies in "example.org", but
    // "myexample.org" does not.
    return host == domain || host.ends_with("." + domain);
}

// Every host of the services is a named domain or lies under one, and every named domain holds
// at least one host: the consent text and the client cannot drift apart.
void expect_text_matches_services(const std::string& text,
                                  std::span<const zuno::online::OnlineService> services,
                                  const char* which) {
    const std::set<std::string> domains = named_domains(text);
    // With no domains and no services both loops below would run zero times and pass.
    ASSERT_FALSE(domains.empty()) << which;
    for (const auto& service : services) {
        EXPECT_TRUE(std::any_of(domains.begin(), domains.end(),
                                [&](const std::string& d) { return lies_in(service.host, d); }))
            << which << " does not name " << service.host;
    }
    for (const std::string& domain : domains) {
        EXPECT_TRUE(std::any_of(services.begin(), services.end(),
                                [&](const auto& s) { return lies_in(s.host, domain); }))
            << which << " names " << domain << ", which the client never contacts";
    }
}

TEST(OnlineConsent, NamesExactlyTheDomainsTheClientsContact) {
    for (const auto* table : {&locale::english_table(), &locale::portuguese_brazil_table()}) {
        expect_text_matches_services(std::string(*table->find("dialogs.online_enable_body")),
                                     zuno::online::online_client_services(), "online consent");
        expect_text_matches_services(std::string(*table->find("dialogs.update_enable_body")),
                                     zuno::online::update_client_services(), "update consent");
    }
}

TEST(OnlineClientConfigs, CarryThisBuildsUserAgent) {
    EXPECT_TRUE(zuno_user_agent().starts_with("Zuno/" + std::string(kVersion) + " ( https://"));
    EXPECT_TRUE(zuno_user_agent().ends_with(" )"));
    EXPECT_EQ(app_online_client_config().user_agent, zuno_user_agent());
    EXPECT_EQ(app_update_client_config().services.front().name, "pelmark");
}

}  // namespace
}  // namespace zuno::core::online
