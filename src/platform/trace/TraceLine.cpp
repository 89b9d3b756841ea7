/*
 * Builds a JSON object as text by appending to one string: the constructor opens it and writes the
 * fixed members, each field call adds a key and a value, and finish() closes it. Keys are not
 * checked for repeats.
 */
#include "platform/trace/TraceLine.h"

#include <array>
#include <charconv>
#include <cmath>

namespace torvel {
namespace {

constexpr int kDecimals = 3;
// Half a unit of the last printed decimal, so it must change together with kDecimals.
constexpr double kHalfLastDigit = 0.0005;

void appendEscaped(std::string& out, std::string_view text)
{
    out += '"';
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                static constexpr char kHex[] = "0123456789abcdef";
                out += "\\u00";
                out += kHex[(c >> 4) & 0xf];
                out += kHex[c & 0xf];
            } else {
                out += c;  // UTF-8 passes as it is: the talk lines are Japanese
            }
        }
    }
    out += '"';
}

// A value that rounds to zero is printed "0.000", never "-0.000".
void appendFixed(std::string& out, double value)
{
    // JSON has no way to write NaN or infinity.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // -0.0004 would otherwise keep its sign when rounded.
    if (std::fabs(value) < kHalfLastDigit)
        value = 0.0;
    std::array<char, 400> buffer{};  // the largest double prints in 313 characters
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, kDecimals);
    // to_chars writes no terminator, so the end comes from its result.
    out.append(buffer.data(), result.ptr);
}

} // namespace

TraceLine::TraceLine(long frame, double gameTime, std::string_view event)
{
    m_text = "{\"frame\":" + std::to_string(frame) + ",\"time\":";
    appendFixed(m_text, gameTime);
    m_text += ",\"event\":";
    appendEscaped(m_text, event);
}

void TraceLine::text(std::string_view name, std::string_view value)
{
    key(name);
    appendEscaped(m_text, value);
}

void TraceLine::number(std::string_view name, double value)
{
    key(name);
    appendFixed(m_text, value);
}

void TraceLine::integer(std::string_view name, std::int64_t value)
{
    key(name);
    m_text += std::to_string(value);
}

void TraceLine::flag(std::string_view name, bool value)
{
    key(name);
    m_text += value ? "true" : "false";
}

void TraceLine::null(std::string_view name)
{
    key(name);
    m_text += "null";
}

// Closes a copy; the stored text stays open.
std::string TraceLine::finish() const { return m_text + "}\n"; }

void TraceLine::key(std::string_view name)
{
    // The constructor has already written members, so a comma is right before every key.
    m_text += ',';
    appendEscaped(m_text, name);
    m_text += ':';
}

} // namespace torvel
