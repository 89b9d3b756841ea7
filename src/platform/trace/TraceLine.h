#pragma once
// One line of the gameplay trace: a JSON object whose first three members are
// the frame number, the game time and the event name, followed by the event's
// fields in the order they were added. This is the one place that knows the
// format. Numbers are printed with a fixed three decimals and no locale, so the
// same run writes the same bytes; a number that is not finite is null.
#include <cstdint>
#include <string>
#include <string_view>

namespace torvel {

class TraceLine {
public:
    TraceLine(long frame, double gameTime, std::string_view event);

    void text(std::string_view key, std::string_view value);
    void number(std::string_view key, double value);
    void integer(std::string_view key, std::int64_t value);
    void flag(std::string_view key, bool value);
    void null(std::string_view key);

    // The finished object, closed and ended by a line break.
    std::string finish() const;

private:
    void key(std::string_view name);

    std::string m_text;
};

} // namespace torvel
