#pragma once
// The two encoders of the address builder. Both work on bytes and write capital hexadecimal.
#include <string>
#include <string_view>

namespace zuno::online {

// One path segment: the path percent-encode set (C0 controls, space, ", #, <, >, ?, `, {, }),
// plus "/", "%" and "\", and every byte from 0x7F up. A slash inside a segment becomes %2F, so a
// segment never adds a level to the path.
void append_path_segment_encoded(std::string& out, std::string_view segment);

// application/x-www-form-urlencoded: ASCII letters, digits and * - . _ stay, a space is "+",
// every other byte is "%" and two hexadecimal digits.
void append_form_encoded(std::string& out, std::string_view text);

}  // namespace zuno::online
