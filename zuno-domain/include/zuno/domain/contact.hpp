#pragma once
// The contact form's request and the mail draft the program writes for it. The program never
// sends anything: the form shows the draft or hands it to the mail program.
#include <cstdint>
#include <optional>
#include <string>

#include "zuno/domain/wire/io.hpp"

namespace zuno::domain {

enum class ContactKind : std::uint8_t { Feedback = 0, Problem = 1, Crash = 2, Security = 3 };

// Read from an object or from the array [kind, errorCode or null, includeDetails].
struct ContactRequest {
    ContactKind kind = ContactKind::Feedback;
    std::optional<std::string> error_code;
    bool include_details = false;
    bool operator==(const ContactRequest&) const = default;
};

struct ContactDraft {
    std::string address;
    std::string subject;
    std::string body;
    bool operator==(const ContactDraft&) const = default;
};

}  // namespace zuno::domain

namespace zuno::domain::wire {

ZUNO_WIRE_CHOICE_CODEC(ContactKind);
ZUNO_WIRE_RECORD_CODEC(ContactRequest);
ZUNO_WIRE_RECORD_CODEC(ContactDraft);

}  // namespace zuno::domain::wire
