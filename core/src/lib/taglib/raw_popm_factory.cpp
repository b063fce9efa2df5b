#include "lib/taglib/raw_popm_factory.hpp"

namespace zuno::core::taglib {

RawPopmFactory& RawPopmFactory::instance() {
    static RawPopmFactory factory;  // stateless: shared by every reader thread
    return factory;
}

bool RawPopmFactory::updateFrame(HeaderPointer header) const {
    if (!FrameFactory::updateFrame(header)) {
        return false;
    }
    if (header->frameID() == "POPM") {  // also an ID3v2.2 POP, which the base renamed
        header->setFrameID(kRawPopmFrameId);
    }
    return true;
}

}  // namespace zuno::core::taglib
