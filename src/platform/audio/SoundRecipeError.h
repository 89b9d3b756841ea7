#pragma once
// A sound recipe file that cannot be used.
#include "platform/core/DataFileError.h"

namespace torvel {

class SoundRecipeError final : public DataFileError {
public:
    using DataFileError::DataFileError;
};

} // namespace torvel
