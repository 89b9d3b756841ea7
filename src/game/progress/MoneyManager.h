#pragma once
// The player's money, kept only in the preference store under "Money": every
// read goes to the store and every change is written at once, so the amount
// survives a reload and the end of the game. One instance registers itself in
// created and is reached through MoneyManager::instance(). Gaining money plays
// m_soundGainMoney once on the object's audio source. Each change is a "money"
// event of the gameplay trace. Uses created, started.
#include "platform/audio/AudioClip.h"
#include "platform/scene/SceneSingleton.h"

#include <cstdint>

namespace torvel {

class AudioSource;

class MoneyManager final : public SceneSingleton<MoneyManager> {
public:
    static constexpr const char* MONEY = "Money";

    AudioClipRef m_soundGainMoney;   // designer: played once per gain
    Ref<AudioSource> m_audio;        // the source on this object, taken in started

    std::int32_t GetMoney() const;
    // The sound plays before the new amount is stored, even for a gain of 0.
    void IncreaseMoney(int money);
    // No lower bound: callers that spend check GetMoney first.
    void DecreaseMoney(int money);

protected:
    void started() override;

private:
    void Store(std::int64_t change);
};

} // namespace torvel
