#include "game/frame/MyCommon.h"
#include "game/frame/MyDebug.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

struct LanguageCase {
    const char* code;
    bool japanese;
    bool chinese;
};

class MyCommonLanguage : public testing::TestWithParam<LanguageCase> {
protected:
    void TearDown() override { Language::resetToEnvironment(); }
};

TEST_P(MyCommonLanguage, PicksJapaneseOnlyForJapanese)
{
    Language::set(Language::parse(GetParam().code));
    EXPECT_EQ(MyCommon::IsJapanese(), GetParam().japanese);
    EXPECT_EQ(MyCommon::IsChinese(), GetParam().chinese);
}

INSTANTIATE_TEST_SUITE_P(Codes, MyCommonLanguage,
                         testing::Values(LanguageCase{"ja_JP.UTF-8", true, false}, LanguageCase{"ja", true, false},
                                         LanguageCase{"en_US.UTF-8", false, false},
                                         LanguageCase{"zh_CN.UTF-8", false, true}, LanguageCase{"zh-Hant", false, true},
                                         LanguageCase{"zh", false, true}, LanguageCase{"fr_FR", false, false}));

TEST(MyDebug, PassesLinesUnchangedWithTheObjectAsContext)
{
    std::vector<std::tuple<LogLevel, std::string, std::string>> lines;
    auto old = Log::setSink([&](LogLevel level, std::string_view message, std::string_view context) {
        lines.emplace_back(level, std::string(message), std::string(context));
    });
    Scene scene;
    SceneObject& root = scene.createObject("Player");
    SceneObject& body = scene.createObject("Body", &root);
    MyDebug::Log("hello");
    MyDebug::LogWarning("careful", &body);
    MyDebug::LogError("broken", &root);
    Log::setSink(old);

    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], std::make_tuple(LogLevel::Info, std::string("hello"), std::string()));
    EXPECT_EQ(lines[1], std::make_tuple(LogLevel::Warning, std::string("careful"), std::string("Player/Body")));
    EXPECT_EQ(lines[2], std::make_tuple(LogLevel::Error, std::string("broken"), std::string("Player")));
}

} // namespace
} // namespace torvel
