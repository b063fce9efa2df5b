#pragma once
// The database engine's error as a value: primary and extended result codes plus its message.
#include <string>

namespace zuno::store::sqlite {

struct Error {
    int code = 0;      // primary result code (SQLITE_BUSY, SQLITE_CONSTRAINT, ...)
    int extended = 0;  // extended result code
    std::string message;

    // "<message> (<engine's name of the code>, code <extended>)".
    std::string text() const;
};

// An error made on our side of the layer (a column of the wrong type, a value out of range),
// reported with the engine's "datatype mismatch" code so callers treat it like any decode error.
Error mismatch_error(std::string message);

// A file that is to be written but can only be read, with the engine's read-only code.
Error read_only_error(std::string message);

}  // namespace zuno::store::sqlite
