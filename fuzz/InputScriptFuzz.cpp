// Touch-input scripts (--input FILE) as text.
#include "FuzzTargets.h"

#include "platform/input/InputScript.h"
#include "platform/input/InputScriptError.h"

#include <string_view>

namespace torvel::fuzz {

// Only InputScriptError counts as a refusal; any other exception leaves the function and reaches
// the fuzzer as a finding.
int inputScript(const std::uint8_t* data, std::size_t size)
{
    try {
        // The length comes from size, so zero bytes inside the input reach the parser and no
        // terminator is promised after the last byte.
        InputScript::fromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.txt");
    } catch (const InputScriptError&) {
    }
    return 0;
}

} // namespace torvel::fuzz
