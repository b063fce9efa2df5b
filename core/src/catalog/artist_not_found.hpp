#pragma once
// The refusal of an artist read that finds no present song of the artist.
#include "zuno/domain/app_error.hpp"

namespace zuno::core::catalog {

inline domain::AppError artist_not_found() {
    return domain::AppError("ARTIST_NOT_FOUND", domain::Severity::Warning,
                            "This artist no longer exists");
}

}  // namespace zuno::core::catalog
