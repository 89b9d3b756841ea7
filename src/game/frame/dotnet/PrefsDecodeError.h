#pragma once
// The error of a stored collection entry that cannot be decoded: empty, not
// Base64, not a serialized object, or an object of another type than the one
// asked for. The game never writes such an entry, so this reaches the caller
// instead of being papered over.
#include <stdexcept>
#include <string>

namespace torvel {

class PrefsDecodeError : public std::runtime_error {
public:
    explicit PrefsDecodeError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace torvel
