#pragma once
// A keymap file that cannot be used.
#include "platform/core/DataFileError.h"

namespace torvel {

class KeymapError final : public DataFileError {
public:
    using DataFileError::DataFileError;
};

} // namespace torvel
