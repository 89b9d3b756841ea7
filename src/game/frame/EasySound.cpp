/*
 * Gives the clip and the object's position at the moment of contact to a one-shot player, ignoring
 * the contact's details.
 */
#include "game/frame/EasySound.h"

#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/ComponentType.h"

namespace torvel {
namespace {
const auto registeredEasySound = ComponentType<EasySound>("EasySound").field("sound", &EasySound::sound);
}

void EasySound::contactBegan(const Contact& /*contact*/)
{
    AudioSource::PlayClipAtPoint(scene(), sound, transform().position(), 1.0f);
}

} // namespace torvel
