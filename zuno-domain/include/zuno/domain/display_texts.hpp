#pragma once
// Fixed English texts that turn domain values into words for messages and file names.
#include <string>
#include <string_view>

#include "zuno/domain/settings/group.hpp"

namespace zuno::domain {}  // namespace zuno::domain
