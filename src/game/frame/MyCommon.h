#pragma once
// The shared registry of the game: fixed names and tags, how a blow was dealt,
// the language and group-mate tests, and the player's objects and components.
// One MyCommon component sits on a scene object; it fills the static
// references in created, when the whole scene file has been built and before
// any component of it starts, so every reader's started already sees them
// (a scene built from code that adds the player later is filled in started
// instead). Only the scene in front fills them: one loading beside it fills
// them when it comes to the front. A removed object reads empty.
// Uses created, started; no per-frame work.
#include "platform/core/Language.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/Component.h"

namespace torvel {

class BloodDecalManager;
class HealthManager;
class PersonIndividualManager;
class RagdollPuppet;
class SceneObject;

class MyCommon final : public Component {
public:
    static constexpr const char* playerRootName = "Player";
    static constexpr const char* npcTag = "PlayerAI";
    static constexpr const char* dmNpcTag = "DmAI";
    static constexpr const char* playerRelationTag = "Player";
    static constexpr const char* playerCarTag = "PlayerCar";
    static constexpr const char* defaultTag = "Untagged";
    static constexpr const char* moneyUnit = "YEN";

    enum class HowAttackKind : int {
        NonPlayer = 0,
        Fist = 1,
        Kick = 2,
        Car = 3,
        Train = 4,
        Bat = 5,
        Chair = 6,
        Block = 7,
        Hanmmer = 8,
        Sword = 9,
    };

    // The player's root "Player", its body (child 0) and its puppet (child 1).
    static inline Ref<SceneObject> playerTranform;
    static inline Ref<SceneObject> playerController;
    static inline Ref<SceneObject> playerPuppet;

    // Pointers for use within the current call; nullptr when missing.
    static SceneObject* GetPlayerObject() { return playerTranform.get(); }
    static HealthManager* GetPlayerHealthManager();
    static RagdollPuppet* GetPlayerRagdollPuppet();
    static BloodDecalManager* GetPlayerBloodDecalManager();

    static void HidePlayerObject();
    static void ShowPlayerObject();
    // Root, body and puppet all to `position` before the player shows again,
    // so the puppet does not spring back from where the player was hidden.
    static void ShowPlayerObject(const Vec3& position);

    static bool IsJapanese() { return Language::system() == SystemLanguage::Japanese; }
    static bool IsChinese()
    {
        const SystemLanguage l = Language::system();
        return l == SystemLanguage::Chinese || l == SystemLanguage::ChineseSimplified ||
               l == SystemLanguage::ChineseTraditional;
    }

    static bool IsMate(const PersonIndividualManager& myPiMgr, const PersonIndividualManager& otherPiMgr);
    static bool IsMate(const PersonIndividualManager& myPiMgr);

    // Fills the references from the scene's first active object named "Player".
    static void FillFrom(Scene& scene);

protected:
    void created() override;
    void started() override;

private:
    static inline Ref<HealthManager> m_playerHealthMgr;
    static inline Ref<RagdollPuppet> m_playerRagdollPuppet;
    static inline Ref<BloodDecalManager> m_bloodDecalMgr;
};

using HowAttackKind = MyCommon::HowAttackKind;

} // namespace torvel
