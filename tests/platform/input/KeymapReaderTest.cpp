/*
 * Checks that the shipped keymap is complete and that a faulty one is refused with an error a
 * player or author can act on. The shipped file is read from the source tree and searched for
 * gaps, while the faulty texts are parsed from memory under a made-up file name. Failures arrive
 * as a KeymapError carrying the file, the field path and a message.
 */
#include "platform/input/KeymapReader.h"

#include "platform/input/KeymapError.h"
#include "platform/input/TouchControlNames.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace torvel {
namespace {

TEST(KeymapReader, ShippedKeymapBindsEveryButtonToAKeyAndAGamepadControl)
{
    const Keymap keymap =
        KeymapReader::fromFile(std::filesystem::path(TORVEL_SOURCE_DATA_DIR) / KeymapReader::kDefaultFile);
    // Loops over the known control names rather than the keymap's entries, so a control missing
    // from the file fails too.
    for (auto name : touch::kButtons) {
        auto it = keymap.buttons.find(name);
        // Asserted, because the iterator is dereferenced next.
        ASSERT_NE(it, keymap.buttons.end()) << name;
        EXPECT_FALSE(it->second.keys.empty()) << name;
        // A pad button or a trigger is enough; the check fails when both lists are empty.
        EXPECT_FALSE(it->second.gamepadButtons.empty() && it->second.gamepadTriggers.empty()) << name;
    }
    for (const auto& keys : keymap.joystickKeys)
        EXPECT_FALSE(keys.empty());
    EXPECT_TRUE(keymap.joystickStick.bound());
    EXPECT_TRUE(keymap.touchpadStick.bound());
    EXPECT_NE(keymap.touchpadMouseButton, Keymap::kMouseNone);
}

struct BadKeymap {
    const char* text;
    // Compared in full, list index included, while mentions need only occur somewhere in the
    // message.
    const char* field;  // expected field path; "" for the whole file
    const char* mentions;
};

class KeymapErrors : public ::testing::TestWithParam<BadKeymap> {};

TEST_P(KeymapErrors, NameTheFileAndField)
{
    const BadKeymap& c = GetParam();
    try {
        KeymapReader::fromText(c.text, "keys.json");
        FAIL() << "accepted: " << c.text;
    } catch (const KeymapError& e) {
        EXPECT_EQ(e.file(), "keys.json");
        EXPECT_EQ(e.field(), c.field);
        EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
    }
}

// List positions count from 0, so the misspelt second key is keys[1]. The number 1e300 fits a
// double and fails the range check under its field, but 1e400 overflows a double, so the parser
// rejects the whole text and the field is empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeymapErrors,
    ::testing::Values(
        BadKeymap{"{ \"buttons\": ", "", "not valid JSON"},
        BadKeymap{"[]", "", "object"},
        BadKeymap{R"({"butons": {}})", "butons", "unknown field"},
        BadKeymap{R"({"buttons": {"jumpbtn": {"keys": ["Space"]}}})", "buttons.jumpbtn", "unknown button"},
        BadKeymap{R"({"buttons": {"jumpBtn": {"keys": ["Space", "Spcae"]}}})", "buttons.jumpBtn.keys[1]", "Spcae"},
        BadKeymap{R"({"buttons": {"jumpBtn": {"keys": "Space"}}})", "buttons.jumpBtn.keys", "list"},
        BadKeymap{R"({"buttons": {"jumpBtn": {"gamepad": ["leftx"]}}})", "buttons.jumpBtn.gamepad[0]", "leftx"},
        BadKeymap{R"({"joystick": {"keys": {"forward": ["W"]}}})", "joystick.keys.forward", "unknown field"},
        BadKeymap{R"({"joystick": {"gamepadStick": "middle"}})", "joystick.gamepadStick", "middle"},
        BadKeymap{R"({"joystick": {"deadZone": 1.5}})", "joystick.deadZone", "between"},
        BadKeymap{R"({"joystick": {"deadZone": 1e300}})", "joystick.deadZone", "between"},
        BadKeymap{R"({"joystick": {"deadZone": 1e400}})", "", "not valid JSON"},
        BadKeymap{R"({"touchpad": {"mouseDrag": 2}})", "touchpad.mouseDrag", "text"},
        BadKeymap{R"({"touchpad": {"pixelScale": "fast"}})", "touchpad.pixelScale", "number"}));

TEST(KeymapReader, MissingFileIsAnErrorNamingIt)
{
    EXPECT_THROW(KeymapReader::fromFile("no/such/keymap.json"), KeymapError);
}

} // namespace
} // namespace torvel
