/*
 * Answers debris contacts with dust and a sound, then ignores further ones for a rest period.
 * While readyPlayEffect is set, contactBegan() stores the landing position for MakeDust(), lets
 * PlayLandingSound() choose a clip through ClipOf(), then clears the flag and schedules
 * ReadyPlayEffect(). started() sets the flag first, so earlier contacts have no effect.
 */
#include "game/combat/FallGround.h"

#include "game/frame/GameplayEvents.h"
#include "game/frame/MyDebug.h"
#include "game/frame/TracedSound.h"
#include "platform/audio/AudioClipField.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/physics/Contact.h"
#include "platform/routine/DelayedCall.h"
#include "platform/scene/ComponentType.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {

const auto registeredFallGround = ComponentType<FallGround>("FallGround")
                                      .field("hitSeList", &FallGround::hitSeList)
                                      .field("hitSe_Glass", &FallGround::hitSe_Glass)
                                      .field("hitSe_Rock", &FallGround::hitSe_Rock)
                                      .field("hitSe_Fabric", &FallGround::hitSe_Fabric)
                                      .field("hitSe_HumanParts", &FallGround::hitSe_HumanParts)
                                      .field("sandEffect", &FallGround::sandEffect)
                                      .operation("ReadyPlayEffect", &FallGround::ReadyPlayEffect);

} // namespace

void FallGround::started()
{
    AudioSource* audio = object().getComponent<AudioSource>();
    m_audio = audio ? audio->ref<AudioSource>() : Ref<AudioSource>();
    readyPlayEffect = true;
}

bool FallGround::IsDebrisTag(const std::string& tag)
{
    // The breakable mark may stand anywhere in the tag, but body parts need the whole tag:
    // "Breakable_Wood" passes, "HumanParts_Arm" does not.
    return tag.find(kBreakableMark) != std::string::npos || tag == kHumanPartsTag;
}

void FallGround::contactBegan(const Contact& contact)
{
    SceneObject* piece = contact.object.get();
    if (!readyPlayEffect || !piece || !IsDebrisTag(piece->tag()))
        return;
    fallPos = piece->transform().position();
    MakeDust();
    PlayLandingSound(piece->tag());
    GameplayTrace::event(scene(), GameplayEvents::kDebrisLanded).text("tag", piece->tag()).number("height", fallPos.y);
    readyPlayEffect = false;
    // The call holds a Ref and not this, so a ground removed during the rest meets the null check
    // instead of a dangling pointer.
    const Ref<FallGround> self = ref<FallGround>();
    DelayedCall::after(scene(), kRestSeconds, [self] {
        if (FallGround* ground = self.get())
            ground->ReadyPlayEffect();
    });
}

void FallGround::MakeDust()
{
    const SceneObject* dustTemplate = sandEffect.get();
    if (!dustTemplate)
        return;
    SceneObject& dust = cloneObject(scene(), *dustTemplate, fallPos, kIdentityRotation);
    dust.setActive(true);
    scene().removeAfter(dust, kDustSeconds);
}

void FallGround::PlayLandingSound(const std::string& tag)
{
    MyDebug::Log("[tag]" + tag);
    const AudioClipRef* clip = ClipOf(tag);
    AudioSource* audio = m_audio.get();
    // Two different gaps end in silence here: a null clip means hitSeList is empty, an unset one
    // that the designer left that material's field blank.
    if (clip && *clip && audio)
        TracedSound::playOneShot(*audio, *clip, 1.0f);
}

// Known materials need an exact tag; another breakable, such as "Breakable_Wood", draws from
// hitSeList. The pointer leads into this component's own fields, so use it before they change.
const AudioClipRef* FallGround::ClipOf(const std::string& tag) const
{
    if (tag == kGlassTag)
        return &hitSe_Glass;
    if (tag == kRockTag)
        return &hitSe_Rock;
    if (tag == kFabricTag)
        return &hitSe_Fabric;
    if (tag == kHumanPartsTag)
        return &hitSe_HumanParts;
    if (hitSeList.empty())
        return nullptr;
    // The upper bound is size - 1, which the empty check above keeps from becoming -1.
    return &hitSeList[static_cast<std::size_t>(Random::range(0, static_cast<int>(hitSeList.size()) - 1))];
}

} // namespace torvel
