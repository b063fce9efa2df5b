#pragma once
#include <string>
#include <string_view>

namespace zuno::online {

// "Zuno/<version> ( <product page> )", each piece kept only in its bytes 33-126 (printable ASCII
// without the space): spaces, controls and every non-ASCII byte are dropped, so the text is
// always a valid header value. The application identifier is not part of it.
std::string online_user_agent(std::string_view version, std::string_view product_page);

}  // namespace zuno::online
