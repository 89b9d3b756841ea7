/*
 * Checks the number that floats over a struck character: its text, its two seconds of fading and
 * rising, a second number arriving midway, and its turning to the camera. The fixture hangs a
 * label with a UiText and a DamageUI under a character, and the tests call ShowDamage and then run
 * frames to read the label back.
 */
#include "game/combat/DamageUI.h"

#include "platform/render/Camera.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace torvel::test {
namespace {

class DamageUITest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneObject& character = w.scene.createObject("Taro");
        // Away from the origin, so the label's local and world positions differ and mixing them up
        // would show.
        character.transform().setPosition({5, 0, 0});
        label = &w.scene.createObject("DamageText", &character);
        label->transform().setLocalPosition(kBase);
        label->setActive(false);
        text = &label->addComponent<UiText>();
        text->setColor({1.0f, 0.2f, 0.1f, 0.8f});
        // Text left over from the scene, which the component has to clear at its start.
        text->setText("placeholder");
        ui = &label->addComponent<DamageUI>();
        label->setActive(true);
        w.frame();
    }

    static constexpr Vec3 kBase{0.0f, 2.0f, 0.0f};
    TestWorld w;
    SceneObject* label = nullptr;
    UiText* text = nullptr;
    DamageUI* ui = nullptr;
};

TEST_F(DamageUITest, StartsEmptyAndShowsTheDecimalNumber)
{
    EXPECT_EQ(text->text, "");
    for (const auto& [damage, shown] : {std::pair{100, "100"}, std::pair{-5, "-5"}, std::pair{0, "0"}}) {
        ui->ShowDamage(damage);
        EXPECT_EQ(text->text, shown);
    }
}

TEST_F(DamageUITest, FadesAndRisesForTwoSecondsThenGoesBackEmpty)
{
    ui->ShowDamage(42);
    w.scene.runSeconds(1.0f, TestWorld::kStep);
    EXPECT_NEAR(ui->alpha, 0.5f, 0.02f);
    // The text's alpha follows ui->alpha alone: halfway it is about 0.5, not half of the 0.8 set
    // in SetUp. Red, green and blue are kept.
    EXPECT_NEAR(text->color.a, ui->alpha, 1e-6f);
    EXPECT_FLOAT_EQ(text->color.r, 1.0f) << "the start colour stays";
    EXPECT_NEAR(label->transform().localPosition().y, kBase.y + 0.4f, 0.02f);
    EXPECT_EQ(text->text, "42");

    // Ends at 2.05 seconds in all, a little past the two, so frame rounding cannot leave the fade
    // unfinished.
    w.scene.runSeconds(1.05f, TestWorld::kStep);
    EXPECT_EQ(text->text, "");
    EXPECT_FLOAT_EQ(ui->alpha, 1.0f);
    EXPECT_EQ(label->transform().localPosition(), kBase);
}

// One frame after the second number the alpha is still below the half reached before and the label
// is higher, so ShowDamage replaces the text without restarting the motion.
TEST_F(DamageUITest, NewNumberWhileFadingCarriesOnFromWhereTheOldOneIs)
{
    ui->ShowDamage(10);
    w.scene.runSeconds(1.0f, TestWorld::kStep);
    const float height = label->transform().localPosition().y;
    ui->ShowDamage(20);
    w.frame();
    EXPECT_EQ(text->text, "20");
    EXPECT_LT(ui->alpha, 0.5f);
    EXPECT_GT(label->transform().localPosition().y, height);
}

TEST_F(DamageUITest, FacesTheMainCameraOnlyWhileShowing)
{
    SceneObject& eye = w.scene.createObject("MainCamera");
    eye.setActive(false);
    auto& camera = eye.addComponent<Camera>();
    camera.isMain = true;
    eye.setActive(true);
    const Quat turned = quatFromEulerDegrees({10, 120, 0});
    eye.transform().setRotation(turned);
    w.frame();
    EXPECT_NE(label->transform().rotation(), turned) << "an empty label is left alone";

    ui->ShowDamage(7);
    w.frame();
    const Quat facing = label->transform().rotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 rather than the components.
    EXPECT_NEAR(std::abs(glm::dot(facing, turned)), 1.0f, 1e-5f);
}

} // namespace
} // namespace torvel::test
