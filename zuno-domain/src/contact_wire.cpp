// The wire declarations of the contact form's request and draft.
#include "zuno/domain/contact.hpp"
#include "zuno/domain/wire/wire.hpp"

namespace zuno::domain::wire {

// An enum is declared with choice and variant, where the structs below use record and field. The
// list is written by hand, so a new enumerator needs its own variant here.
template <>
struct Declare<ContactKind> {
    static const auto& get() {
        // Rename::Lowercase applies to the variant names given below, so "Feedback" travels as
        // "feedback".
        static const auto d =
            choice<ContactKind>("ContactKind", "zuno_lib::contact")
                .doc({"What the user wants to tell Pelmark."})
                .rename_all(Rename::Lowercase)
                .variants({
                    variant(ContactKind::Feedback, "Feedback")
                        .doc({"An idea, a request, praise, anything that is not a problem."}),
                    variant(ContactKind::Problem, "Problem").doc({"Something did not work."}),
                    variant(ContactKind::Crash, "Crash")
                        .doc({"Zuno closed unexpectedly (the previous run's crash)."}),
                    variant(ContactKind::Security, "Security")
                        .doc({"A security or privacy problem."}),
                });
        return d;
    }
};

// Refers to ContactKind through its kind field, so the declaration of that enum stands first.
template <>
struct Declare<ContactRequest> {
    static const auto& get() {
        // Names are given in snake case and rename_all sets the wire form: "error_code" becomes
        // "errorCode". A change to the string here therefore changes what the other side must read
        // and send.
        static const auto d =
            record<ContactRequest>("ContactRequest", "zuno_lib::contact")
                .doc({"What the contact form asks for."})
                .rename_all(Rename::CamelCase)
                .fields(field(&ContactRequest::kind, "kind"),
                        field(&ContactRequest::error_code, "error_code")
                            .doc({"The code of the error the user is reporting, when the form "
                                  "was opened from one. Only Zuno's own codes are used; anything "
                                  "else is dropped."}),
                        field(&ContactRequest::include_details, "include_details")
                            .doc({"Add the technical facts (version, system, error code) to the "
                                  "draft."}));
        return d;
    }
};

// The three parts of the draft stay separate fields, so no reader has to cut the subject or
// address out of the body.
template <>
struct Declare<ContactDraft> {
    static const auto& get() {
        static const auto d =
            record<ContactDraft>("ContactDraft", "zuno_lib::contact")
                .doc({"The draft as the form shows it, and as the mail program receives it."})
                .rename_all(Rename::CamelCase)
                .fields(field(&ContactDraft::address, "address"),
                        field(&ContactDraft::subject, "subject"),
                        field(&ContactDraft::body, "body"));
        return d;
    }
};

// The enum takes the CHOICE macro and the two structs take the RECORD one, matching how each was
// declared above.
ZUNO_WIRE_DEFINE_CHOICE_CODEC(ContactKind)
ZUNO_WIRE_DEFINE_RECORD_CODEC(ContactRequest)
ZUNO_WIRE_DEFINE_RECORD_CODEC(ContactDraft)

}  // namespace zuno::domain::wire
