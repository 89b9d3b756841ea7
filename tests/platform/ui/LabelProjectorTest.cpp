// World labels are drawn far to near so the nearest reads on top; labels behind
// the camera or past their range are left out.
#include "platform/ui/LabelProjector.h"
#include "platform/ui/UiText.h"
#include "platform/ui/WorldLabel.h"
#include "platform/ui/WorldLabelMaker.h"
#include "support/TestWorld.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace torvel {
namespace {

using ::testing::ElementsAre;

// Projects world labels through a fixed camera and checks which ones come out, in what order and
// at which pixel. The fixture makes labels in a test scene, hands pointers to them to the
// projector together with the view and this display size, and reduces the result to the labels'
// texts. The last test leaves the projector out and asks a label for its text.
const Vec2 kDisplay{1280.0f, 720.0f};

class LabelOrder : public ::testing::Test {
protected:
    test::TestWorld world;
    // The eye at the origin looking down -z, as OpenGL cameras do.
    UiView view{glm::perspective(glm::radians(60.0f), kDisplay.x / kDisplay.y, 0.3f, 1000.0f) *
                    glm::lookAt(Vec3(0.0f), Vec3(0, 0, -1), Vec3(0, 1, 0)),
                Vec3(0.0f)};

    // The name is also the label's text, which is how drawn() identifies it. A maxDistance of 0
    // sets no limit: the label 40 units away in the order test is drawn with it.
    WorldLabel& label(const std::string& name, Vec3 at, float maxDistance = 0.0f)
    {
        return test::makeWorldLabel(world.scene, name, at, maxDistance);
    }

    std::vector<std::string> drawn(const std::vector<const WorldLabel*>& labels)
    {
        std::vector<std::string> names;
        for (const ProjectedLabel& p : LabelProjector::project(labels, view, kDisplay))
            names.push_back(p.label->text);
        return names;
    }
};

TEST_F(LabelOrder, FarthestFirstWhateverTheSceneOrder)
{
    // Passed in as near, far, mid, which is neither the expected order nor its reverse, so the
    // projector has to sort by distance to pass.
    const auto& nearLabel = label("near", Vec3(0.5f, 0, -3));
    const auto& farLabel = label("far", Vec3(-1, 0, -40));
    const auto& midLabel = label("mid", Vec3(0, 1, -12));
    EXPECT_THAT(drawn({&nearLabel, &farLabel, &midLabel}), ElementsAre("far", "mid", "near"));
}

TEST_F(LabelOrder, BehindTheCameraOrOutOfRangeIsNotDrawn)
{
    const auto& ahead = label("ahead", Vec3(0, 0, -5));
    // The camera looks down -z, so a positive z lies behind the eye.
    const auto& behind = label("behind", Vec3(0, 0, 5));
    const auto& tooFar = label("tooFar", Vec3(0, 0, -50), 30.0f);
    const auto& inRange = label("inRange", Vec3(0, 0, -20), 30.0f);
    // Of the two limited to 30 units, the one at 50 is dropped and the one at 20 stays. It comes
    // before the label at 5 because the farther is drawn first.
    EXPECT_THAT(drawn({&ahead, &behind, &tooFar, &inRange}), ElementsAre("inRange", "ahead"));
}

TEST_F(LabelOrder, AnchorProjectsToTheScreenCentreWhenStraightAhead)
{
    const auto& ahead = label("ahead", Vec3(0, -2, -5));
    // The offset lifts the anchor from y = -2 onto the line of sight. If it were ignored, the
    // label would land about 249 pixels off the centre: 2 / 5 * 1.732 * 360. The cast is allowed
    // because label() returns a reference to a non-const object.
    const_cast<WorldLabel&>(ahead).offset = Vec3(0, 2, 0);
    const auto projected = LabelProjector::project({&ahead}, view, kDisplay);
    // An assertion that ends the test here, because the next lines index the first element.
    ASSERT_EQ(projected.size(), 1u);
    EXPECT_NEAR(projected[0].screen.x, 640.0f, 0.01f);
    EXPECT_NEAR(projected[0].screen.y, 360.0f, 0.01f);
}

TEST_F(LabelOrder, EmptyLabelShowsTheTextOfItsObject)
{
    // With an empty text of its own, the label falls back to the UiText on the same object.
    WorldLabel& name = label("", Vec3(0, 0, -5));
    name.object().addComponent<UiText>().setText("Ginji [K.O]");
    EXPECT_EQ(name.shownText(), "Ginji [K.O]");
}

} // namespace
} // namespace torvel
