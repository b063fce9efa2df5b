#pragma once
// A frame factory that keeps ID3v2 POPM frames as their raw bytes. TagLib's own parse of a
// POPM frame whose e-mail has no NUL takes the e-mail's first byte for the rating; the rule of
// ours refuses such a frame, which needs the bytes as stored. The frame is given a marker ID,
// so TagLib keeps it as an unknown frame with its data.
#include <taglib/id3v2frame.h>
#include <taglib/id3v2framefactory.h>

namespace zuno::core::taglib {

inline constexpr const char* kRawPopmFrameId = "ZPOP";

class RawPopmFactory final : public TagLib::ID3v2::FrameFactory {
  public:
    static RawPopmFactory& instance();

  protected:
    // TagLib's frame header type is protected inside its frame class: a class derived from it
    // (never made) names it.
    struct FrameHeaderName : TagLib::ID3v2::Frame {
        using Type = Header;
    };
    using HeaderPointer = FrameHeaderName::Type*;

    bool updateFrame(HeaderPointer header) const override;

  private:
    RawPopmFactory() = default;
};

}  // namespace zuno::core::taglib
