#pragma once
// Keeps one text of the screen showing one figure, rewritten every frame: the
// player's current or maximum health (through the shared registry), the money,
// or a knock-out count (from the records). The text is the bare figure; only
// the money carries " YEN". A figure that cannot be read (no player, no record
// keeper in the scene) leaves the text as it was. Uses started, tick.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvel {

class UiText;

class ShowStatus final : public Component {
public:
    enum class ShowKind : std::int32_t {
        CurrentHealth = 0,
        MaxHealth = 1,
        Money = 2,
        KoCountAll = 3,
        KoCountStudent = 4,
        KoCountZombie = 5,
        KoCountGoblin = 6,
        KoCountMutant = 7,
    };

    Ref<UiText> m_text;  // designer, or the text on this object when left empty
    ShowKind m_showKind = ShowKind::CurrentHealth;

    void Show();

    // "###0": the nearest whole number, halves away from zero.
    static std::string WholeNumber(double value);
    // "#,##0" followed by " YEN".
    static std::string MoneyText(std::int32_t money);

protected:
    void started() override;
    void tick() override;

private:
    std::optional<std::string> Figure() const;
};

} // namespace torvel
