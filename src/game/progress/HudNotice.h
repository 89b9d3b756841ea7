#pragma once
// A short notice on the screen when the player's lasting progress changes:
// money paid or spent ("+10 YEN") and a record saved (a knock-out count, a
// ride in a car or a train, the school reached), in the player's language.
// It compares the store's figures with those of its last tick, so it hears
// every change whoever made it and needs no caller; the notice stays
// m_showSeconds of game time after the latest change. Each notice is a
// "notice" event of the gameplay trace. Uses started, tick.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvel {

class UiText;

class HudNotice final : public Component {
public:
    Ref<UiText> m_text;  // designer, or the text on this object when left empty
    float m_showSeconds = 3.0f;

    // "+10 YEN", "-100 YEN"; the same in both languages.
    static std::string MoneyLine(std::int64_t change);
    // "Saved: Knock-outs 3, Students 3" for the records at these indices of
    // the record table, with their new values; a flag is named without one.
    static std::string RecordLine(const std::vector<std::size_t>& changed, const std::vector<std::int32_t>& values);

protected:
    void started() override;
    void tick() override;

private:
    struct Figures {
        std::int32_t money = 0;
        std::vector<std::int32_t> records;
    };

    static Figures Read();
    std::string NoticeOf(const Figures& now) const;
    void Tell(std::string notice);

    Figures m_last;
    double m_hideAt = 0.0;
};

} // namespace torvel
