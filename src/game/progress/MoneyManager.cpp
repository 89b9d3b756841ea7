/*
 * Changes the stored amount of money and traces each change. Gains and losses both end in Store,
 * which reads the current amount, adds a signed change and writes the result back, so no amount is
 * cached here.
 */
#include "game/progress/MoneyManager.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/TracedSound.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/SceneObject.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {

const auto registeredMoneyManager = ComponentType<MoneyManager>("MoneyManager")
                            .field("m_soundGainMoney", &MoneyManager::m_soundGainMoney)
                            .operation("IncreaseMoney", &MoneyManager::IncreaseMoney)
                            .operation("DecreaseMoney", &MoneyManager::DecreaseMoney);

// Sums wrap like the store's own 32-bit integers instead of overflowing.
std::int32_t wrappingAdd(std::int32_t a, std::int64_t b)
{
    // Unsigned addition is taken modulo 2^32, so 2147483647 plus 1 becomes -2147483648 without
    // undefined behaviour.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

} // namespace

void MoneyManager::started()
{
    // A missing source is reported only when there is a sound to play.
    if (auto* source = object().getComponent<AudioSource>())
        m_audio = source->ref<AudioSource>();
    else if (m_soundGainMoney)
        reportUnresolved("AudioSource on its object, for m_soundGainMoney");
}

std::int32_t MoneyManager::GetMoney() const { return PlayerPrefs::GetInt(MONEY, 0); }

void MoneyManager::IncreaseMoney(int money)
{
    // Without a source the gain is silent but still stored.
    if (AudioSource* audio = m_audio.get())
        TracedSound::playOneShot(*audio, m_soundGainMoney);
    Store(money);
}

// Widened before negating, because the lowest 32-bit integer has no positive counterpart in 32
// bits.
void MoneyManager::DecreaseMoney(int money) { Store(-static_cast<std::int64_t>(money)); }

// The trace line goes first, so the store write it causes follows it.
void MoneyManager::Store(std::int64_t change)
{
    const std::int32_t money = wrappingAdd(GetMoney(), change);
    // Traces the change as requested, but the amount after wrapping.
    GameplayTrace::event(scene(), GameplayEvents::kMoney).integer("change", change).integer("money", money);
    PlayerPrefs::SetInt(MONEY, money);
}

} // namespace torvel
