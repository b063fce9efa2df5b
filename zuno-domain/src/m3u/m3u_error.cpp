/*
 * Maps each playlist error to a sentence and to its enumerator name; neither switch has a default,
 * and a value outside the enumerators yields an empty view.
 */
#include "zuno/domain/m3u/m3u_playlist.hpp"

namespace zuno::domain::m3u {

std::string_view m3u_error_text(M3uError error) noexcept {
    switch (error) {
        case M3uError::NotText:
            return "the file is not a text playlist";
        case M3uError::Empty:
            return "the playlist has no entries";
    }
    return {};
}

std::string_view m3u_error_name(M3uError error) noexcept {
    switch (error) {
        case M3uError::NotText:
            return "NotText";
        case M3uError::Empty:
            return "Empty";
    }
    return {};
}

}  // namespace zuno::domain::m3u
