#pragma once
// The notice of the game's sequel: writes its line in the player's language
// into textInfo and opens the sequel's store page from a button
// ("OpenTorvel2"). The address is the one of the flow settings
// (data/settings/flow.json), never one from the scene. Uses started.
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

#include <string>

namespace torvel {

class UiText;

class AdvertiseTorvel2 final : public Component {
public:
    static constexpr const char* kNoticeJapanese = "Torvel２がリリースされました！";
    static constexpr const char* kNoticeEnglish = "New version is now on release!";

    Ref<UiText> textInfo;

    void OpenTorvel2();
    const std::string& urlTorvel2() const { return m_urlTorvel2; }

protected:
    void started() override;

private:
    std::string m_urlTorvel2;
};

} // namespace torvel
