// Our advert service as the game uses it: ready only after its delay, one
// advert at a time that closes by itself or by its button, ready again after
// the delay, and headless ready at once with nothing on screen.
#include "platform/app/LocalAdService.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class LocalAdServiceTest : public ::testing::Test {
protected:
    double now = 100.0;
    LocalAdService ads{AdSettings{3.0, 5.0}, false, [this] { return now; }};
};

TEST_F(LocalAdServiceTest, AnAdvertIsReadyOnlyAfterTheDelayFromSetUp)
{
    EXPECT_FALSE(ads.isReady()) << "not set up";
    ads.initialize("game", true);
    EXPECT_EQ(ads.gameId(), "game");
    EXPECT_TRUE(ads.testMode());
    now += 2.9;
    EXPECT_FALSE(ads.isReady());
    ads.show("rewardedVideo");
    EXPECT_FALSE(ads.showing()) << "an advert not ready shows nothing";
    now += 0.1;
    EXPECT_TRUE(ads.isReady());
}

TEST_F(LocalAdServiceTest, AShownAdvertClosesByItselfOrByItsButtonAndTheNextTakesTheDelay)
{
    ads.initialize("game", false);
    now += 3.0;
    ads.show("rewardedVideo");
    EXPECT_EQ(ads.showing(), "rewardedVideo");
    EXPECT_FALSE(ads.isReady()) << "one advert at a time";
    now += 4.9;
    EXPECT_TRUE(ads.showing());
    now += 0.1;
    EXPECT_FALSE(ads.showing()) << "up for its five seconds";
    EXPECT_FALSE(ads.isReady());
    now += 3.0;
    ads.show();
    EXPECT_EQ(ads.showing(), LocalAdService::kDefaultPlacement);
    ads.close();
    EXPECT_FALSE(ads.showing());
    EXPECT_EQ(ads.shownCount(), 2);
}

TEST(LocalAdServiceHeadless, IsReadyAtOnceAndShowsNothing)
{
    LocalAdService ads{AdSettings{3.0, 5.0}, true, [] { return 0.0; }};
    ads.initialize("game", true);
    EXPECT_TRUE(ads.isReady());
    ads.show("rewardedVideo");
    EXPECT_FALSE(ads.showing());
    EXPECT_TRUE(ads.isReady());
    EXPECT_EQ(ads.shownCount(), 1);
}

} // namespace
} // namespace torvel
