// The lookup in its fixed order: the artist, the biography step, the image step.
#include "zuno/online/artistinfo/artist_info_client.hpp"

#include <utility>

#include "zuno/online/client/cached_fetch.hpp"
#include "zuno/online/client/check_online_url.hpp"
#include "zuno/online/text/mbid.hpp"
#include "zuno/online/text/online_text.hpp"

namespace zuno::online {
namespace {

using Json = nlohmann::json;
// Three outcomes share this type: an error, an empty optional for "nothing to show", and a value.
// Callers therefore test twice, `!answer` for the error and `!*answer` for the absence.
template <class T>
using StepResult = std::expected<std::optional<T>, OnlineError>;

// The member `key` of an object, or null.
const Json* json_member(const Json& value, std::string_view key) {
    if (!value.is_object()) {
        return nullptr;
    }
    const auto found = value.find(key);
    // The pointer reaches into `value`, so it is good only while that parsed document lives
    // unchanged. A member holding JSON null is still found; its kind is left to the caller to
    // check.
    return found == value.end() ? nullptr : &*found;
}

// Takes null as well, so a lookup can be passed straight in: a missing member and one that is not
// text both come out as null.
const std::string* json_text(const Json* value) {
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}

std::expected<Json, OnlineError> parse_json(const std::string& body) {
    // The last argument switches exceptions off. Malformed text then gives a discarded value,
    // which must be tested before anything is read from it.
    auto parsed = Json::parse(body, nullptr, false);
    if (parsed.is_discarded()) {
        return std::unexpected(OnlineError::unreadable());
    }
    return parsed;
}

std::string wiki_root(std::string_view template_root, std::string_view lang) {
    std::string root(template_root);
    constexpr std::string_view kPlaceholder = "{lang}";
    // Each search resumes behind the inserted language, so inserted text is never searched again
    // and the loop ends. With "pt", "{lang}.wiki" becomes "pt.wiki"; a template without the
    // placeholder comes back unchanged.
    for (std::size_t at = root.find(kPlaceholder); at != std::string::npos;
         at = root.find(kPlaceholder, at + lang.size())) {
        root.replace(at, kPlaceholder.size(), lang);
    }
    return root;
}

// The biography from one language's summary: nothing passes the language over.
std::expected<std::optional<WikiBio>, OnlineError> read_summary(const std::string& body,
                                                                const std::string& lang,
                                                                const std::string& sitelink_title) {
    auto summary = parse_json(body);
    if (!summary) {
        // A body that does not parse is an error and ends the caller's loop over the languages,
        // whereas an empty result lets it go on to the next one.
        return std::unexpected(summary.error());
    }
    // A disambiguation page lists several subjects and tells nothing about this artist. A summary
    // without a "type" is still read.
    if (const auto* type = json_text(json_member(*summary, "type"));
        type != nullptr && *type == "disambiguation") {
        return std::optional<WikiBio>{};
    }
    const auto* extract = json_text(json_member(*summary, "extract"));
    if (extract == nullptr) {
        return std::optional<WikiBio>{};
    }
    std::string text = truncate_text(*extract, kSummaryBudget);
    if (text.empty()) {
        return std::optional<WikiBio>{};
    }
    std::string title;
    if (const auto* shown = json_text(json_member(*summary, "title"))) {
        title = clean_online_text(*shown, kNameBudget);
    }
    // The caller passes over languages with an empty sitelink title, so this fallback keeps the
    // biography's title from ever being empty.
    if (title.empty()) {
        title = sitelink_title;
    }
    return WikiBio{.text = std::move(text), .lang = lang, .title = std::move(title)};
}

// Asks Wikidata once for the item's page titles, then Wikipedia for one summary per language in
// the caller's order, and stops at the first usable biography.
StepResult<WikiBio> biography_step(OnlineClient& client, const ServiceEndpoints& endpoints,
                                   const std::string& item,
                                   const std::vector<std::string>& languages) {
    std::vector<std::string> kept;
    std::string filter;
    for (const auto& lang : languages) {
        if (lang == "en" || lang == "pt") {
            // The separator depends on `kept` still being empty for the first language, so the
            // push must come after this line. Languages {"pt", "de", "en"} give the filter
            // "ptwiki|enwiki" and kept {"pt", "en"}.
            filter += (kept.empty() ? "" : "|") + lang + "wiki";
            kept.push_back(lang);
        }
    }
    if (kept.empty()) {
        return std::optional<WikiBio>{};
    }
    auto request = check_online_url(endpoints.wikidata, {"w", "api.php"},
                                    {{"action", "wbgetentities"},
                                     {"ids", item},
                                     {"props", "sitelinks"},
                                     {"sitefilter", filter},
                                     {"format", "json"}});
    if (!request) {
        return std::unexpected(request.error());
    }
    // The answer holds only the sites asked for, so the filter belongs in the cache key. Another
    // language order makes another filter and so another entry.
    auto answer = fetch_artist_json(client, std::move(*request),
                                    "wd:sitelinks:" + item + ":" + filter, "entities");
    if (!answer) {
        return std::unexpected(answer.error());
    }
    if (!*answer) {
        return std::optional<WikiBio>{};
    }
    auto sitelinks = parse_json(**answer);
    if (!sitelinks) {
        return std::unexpected(sitelinks.error());
    }
    const Json* entity = json_member(*sitelinks, "entities");
    // A level that is missing leaves `links` null; the loop below then finds no title for any
    // language and the step ends with nothing, not with an error.
    entity = entity ? json_member(*entity, item) : nullptr;
    const Json* links = entity ? json_member(*entity, "sitelinks") : nullptr;
    for (const auto& lang : kept) {
        const Json* site = links ? json_member(*links, lang + "wiki") : nullptr;
        const auto* raw_title = json_text(site ? json_member(*site, "title") : nullptr);
        if (raw_title == nullptr) {
            continue;
        }
        const std::string title = clean_online_text(*raw_title, kNameBudget);
        if (title.empty()) {
            continue;
        }
        auto summary_request = check_online_url(wiki_root(endpoints.wikipedia, lang),
                                                {"api", "rest_v1", "page", "summary", title}, {});
        if (!summary_request) {
            return std::unexpected(summary_request.error());
        }
        // The key names the language and the item but not the title, so a changed sitelink title
        // does not by itself lead to a new entry.
        auto summary = fetch_artist_json(client, std::move(*summary_request),
                                         "wp:summary:" + lang + ":" + item, "title");
        if (!summary) {
            // A tolerated failure costs only this language and the next one is tried. Any other
            // error ends the whole step.
            if (is_tolerated_step_error(summary.error())) {
                continue;
            }
            return std::unexpected(summary.error());
        }
        if (!*summary) {
            continue;
        }
        auto bio = read_summary(**summary, lang, title);
        if (!bio) {
            return std::unexpected(bio.error());
        }
        if (*bio) {
            return bio;
        }
    }
    return std::optional<WikiBio>{};
}

// The file of the P18 claims: the first preferred claim that gives one, else the first normal
// one (a missing or non-text rank counts as normal); other ranks never.
std::optional<std::string> chosen_claim_file(const Json& claims) {
    // Array order decides only within a rank. For normal "a.jpg", preferred "b.svg", preferred
    // "c.png", the first pass skips "a.jpg" for its rank and "b.svg" for its ending and returns
    // "c.png". The second pass runs only when no preferred claim gave a file.
    for (const bool preferred_pass : {true, false}) {
        for (const Json& claim : claims) {
            const auto* rank = json_text(json_member(claim, "rank"));
            const bool preferred = rank != nullptr && *rank == "preferred";
            const bool normal = rank == nullptr || *rank == "normal";
            if (preferred_pass ? !preferred : !normal) {
                continue;
            }
            if (auto file = claim_image_file(claim)) {
                return file;
            }
        }
    }
    return std::nullopt;
}

// Needs two answers: the item's P18 claims, which name the file, and the Commons metadata for that
// file. Without a licence in the metadata there is no photo, even though the file is known.
StepResult<CommonsPhoto> image_step(OnlineClient& client, const ServiceEndpoints& endpoints,
                                    const std::string& item) {
    auto request = check_online_url(
        endpoints.wikidata, {"w", "api.php"},
        {{"action", "wbgetclaims"}, {"entity", item}, {"property", "P18"}, {"format", "json"}});
    if (!request) {
        return std::unexpected(request.error());
    }
    auto answer = fetch_artist_json(client, std::move(*request), "wd:image:" + item, "claims");
    if (!answer) {
        return std::unexpected(answer.error());
    }
    if (!*answer) {
        return std::optional<CommonsPhoto>{};
    }
    auto parsed = parse_json(**answer);
    if (!parsed) {
        return std::unexpected(parsed.error());
    }
    const Json* claims = json_member(*parsed, "claims");
    const Json* p18 = claims ? json_member(*claims, "P18") : nullptr;
    if (p18 == nullptr || !p18->is_array() || p18->empty()) {
        return std::optional<CommonsPhoto>{};
    }
    const auto file = chosen_claim_file(*p18);
    if (!file) {
        return std::optional<CommonsPhoto>{};
    }
    // The chosen name has passed commons_image_title, which refuses '|', so "titles" names exactly
    // one file. Format version 2 gives "pages" as an array, the only shape read_commons_meta
    // accepts; version 1 gives an object keyed by page id.
    auto meta_request = check_online_url(endpoints.commons, {"w", "api.php"},
                                         {{"action", "query"},
                                          {"titles", "File:" + *file},
                                          {"prop", "imageinfo"},
                                          {"iiprop", "extmetadata"},
                                          {"iiextmetadatafilter", "Artist|LicenseShortName"},
                                          {"format", "json"},
                                          {"formatversion", "2"}});
    if (!meta_request) {
        return std::unexpected(meta_request.error());
    }
    auto meta =
        fetch_artist_json(client, std::move(*meta_request), "commons:meta:" + *file, "query");
    if (!meta) {
        return std::unexpected(meta.error());
    }
    if (!*meta) {
        return std::optional<CommonsPhoto>{};
    }
    return read_commons_meta(**meta, *file);
}

// A step's result with the tolerance rule applied: a tolerated error is nothing.
template <class T>
StepResult<T> tolerated(StepResult<T> result) {
    // Wrapped around a whole step, so that a tolerated failure of the biography still lets the
    // image step run, and a tolerated failure of the image keeps the biography.
    if (!result && is_tolerated_step_error(result.error())) {
        return std::optional<T>{};
    }
    return result;
}

}  // namespace

// Applied per language in biography_step and per step through `tolerated`. Errors of the artist
// request itself do not come here: they are returned whatever their kind. A kind not listed,
// including one added later, ends the lookup.
bool is_tolerated_step_error(const OnlineError& error) noexcept {
    switch (error.kind()) {
        case OnlineErrorKind::UrlRejected:
        case OnlineErrorKind::Status:
        case OnlineErrorKind::TooLarge:
        case OnlineErrorKind::Unreadable:
            return true;
        default:
            return false;
    }
}

// Overwrites the request's accept type and size limit, so all JSON lookups here share them. The
// result is the body's text, which each caller parses itself.
std::expected<std::optional<std::string>, OnlineError> fetch_artist_json(OnlineClient& client,
                                                                         OnlineRequest request,
                                                                         std::string_view key,
                                                                         std::string_view member) {
    request.accept = "application/json";
    request.max_bytes = kArtistJsonMaxBytes;
    const std::string expected_member(member);
    // The lambda refers to this local copy, so it must not be kept beyond the call.
    return fetch_json_cached(client, request, key, kArtistJsonLifetime, kArtistJsonLifetime,
                             [&expected_member](std::string_view body) {
                                 return json_has_member(body, expected_member);
                             });
}

// Only the artist answer is required; biography and photo are extras. An empty result means the id
// was malformed or there was no answer for it.
std::expected<std::optional<OnlineArtist>, OnlineError> fetch_artist_info(
    OnlineClient& client, const ServiceEndpoints& endpoints, std::string_view mbid,
    const std::vector<std::string>& languages) {
    // The normalised form goes into both the address and the cache key, so different spellings of
    // one id share an entry. A malformed id causes no request.
    const auto id = normalize_mbid(mbid);
    if (!id) {
        return std::optional<OnlineArtist>{};
    }
    auto request = check_online_url(endpoints.musicbrainz, {"ws", "2", "artist", *id},
                                    {{"inc", "url-rels"}, {"fmt", "json"}});
    if (!request) {
        return std::unexpected(request.error());
    }
    auto answer = fetch_artist_json(client, std::move(*request), "mb:artist:" + *id, "id");
    if (!answer) {
        return std::unexpected(answer.error());
    }
    if (!*answer) {
        return std::optional<OnlineArtist>{};
    }
    auto wire = artistinfo::read_wire_artist(**answer);
    if (!wire || !wire->name) {
        return std::unexpected(OnlineError::unreadable());
    }
    std::string name = clean_online_text(*wire->name, kNameBudget);
    // Tested after cleaning, so a name that cleaning empties is refused like a missing one, and a
    // returned artist always has a name.
    if (name.empty()) {
        return std::unexpected(OnlineError::unreadable());
    }
    OnlineArtist artist{
        .mbid = *id, .name = std::move(name), .wikidata = {}, .bio = {}, .photo = {}};
    // The id in the answer replaces the requested one when it is well formed; otherwise the
    // requested id stays.
    if (wire->id) {
        if (auto answered = normalize_mbid(*wire->id)) {
            artist.mbid = std::move(*answered);
        }
    }
    artist.wikidata = wikidata_from_relations(wire->relations);
    // Both later steps start from the Wikidata item, so without one the artist is complete with
    // its name and id.
    if (!artist.wikidata) {
        return artist;
    }
    // An error that is not tolerated discards the artist already read and returns before the image
    // step sends anything.
    auto bio = tolerated(biography_step(client, endpoints, *artist.wikidata, languages));
    if (!bio) {
        return std::unexpected(bio.error());
    }
    auto photo = tolerated(image_step(client, endpoints, *artist.wikidata));
    if (!photo) {
        return std::unexpected(photo.error());
    }
    artist.bio = std::move(*bio);
    artist.photo = std::move(*photo);
    return artist;
}

}  // namespace zuno::online
