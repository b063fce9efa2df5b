#pragma once
// OnlineError: the one error of every online operation. Nine kinds in a fixed order, three of
// them with one datum. The value owns no memory (a refusal reason is an enumerator naming one
// constant text), so it is copied freely between threads.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace zuno::online {

// The order is fixed: the number is the kind's position.
enum class OnlineErrorKind : std::uint8_t {
    Disabled = 0,
    Unreachable = 1,
    UrlRejected = 2,
    Status = 3,
    Timeout = 4,
    RateLimited = 5,
    TooLarge = 6,
    Unreadable = 7,
    Failed = 8,
};

// Why the address policy refused an address; each has one constant text.
enum class UrlRefusal : std::uint8_t {
    OnlyHttps,
    Credentials,
    CustomPort,
    NoHost,
    HostNotAllowed,
    InvalidAddress,
    PathSegment,
};

// The refusal's text, in static storage ("only https is allowed", ...).
std::string_view url_refusal_text(UrlRefusal reason) noexcept;

class OnlineError {
  public:
    static constexpr OnlineError disabled() noexcept {
        return OnlineError(OnlineErrorKind::Disabled);
    }
    static constexpr OnlineError unreachable() noexcept {
        return OnlineError(OnlineErrorKind::Unreachable);
    }
    static constexpr OnlineError url_rejected(UrlRefusal reason) noexcept {
        return OnlineError(OnlineErrorKind::UrlRejected, static_cast<std::uint64_t>(reason));
    }
    // An HTTP status outside 200-299 (never 429 or 503: those are `rate_limited`).
    static constexpr OnlineError status(std::uint16_t code) noexcept {
        return OnlineError(OnlineErrorKind::Status, code);
    }
    static constexpr OnlineError timeout() noexcept {
        return OnlineError(OnlineErrorKind::Timeout);
    }
    static constexpr OnlineError rate_limited() noexcept {
        return OnlineError(OnlineErrorKind::RateLimited);
    }
    // A body longer than `limit` bytes, the limit the caller set.
    static constexpr OnlineError too_large(std::uint64_t limit) noexcept {
        return OnlineError(OnlineErrorKind::TooLarge, limit);
    }
    static constexpr OnlineError unreadable() noexcept {
        return OnlineError(OnlineErrorKind::Unreadable);
    }
    static constexpr OnlineError failed() noexcept { return OnlineError(OnlineErrorKind::Failed); }

    constexpr OnlineErrorKind kind() const noexcept { return kind_; }
    // The datum of the kinds that carry one; nothing for every other kind.
    constexpr std::optional<UrlRefusal> reason() const noexcept {
        return kind_ == OnlineErrorKind::UrlRejected
                   ? std::optional(static_cast<UrlRefusal>(datum_))
                   : std::nullopt;
    }
    constexpr std::optional<std::uint16_t> status_code() const noexcept {
        return kind_ == OnlineErrorKind::Status ? std::optional(static_cast<std::uint16_t>(datum_))
                                                : std::nullopt;
    }
    constexpr std::optional<std::uint64_t> limit() const noexcept {
        return kind_ == OnlineErrorKind::TooLarge ? std::optional(datum_) : std::nullopt;
    }

    friend constexpr bool operator==(const OnlineError&, const OnlineError&) = default;

  private:
    constexpr explicit OnlineError(OnlineErrorKind kind, std::uint64_t datum = 0) noexcept
        : kind_(kind), datum_(datum) {}

    OnlineErrorKind kind_;
    std::uint64_t datum_;
};

// The error's fixed English text for the user; numbers in plain decimal.
std::string online_error_message(const OnlineError& error);

}  // namespace zuno::online

// Writing an OnlineError as text gives its message.
template <>
struct fmt::formatter<zuno::online::OnlineError> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const zuno::online::OnlineError& error, FormatContext& context) const {
        return fmt::formatter<std::string_view>::format(zuno::online::online_error_message(error),
                                                        context);
    }
};
