/*
 * Checks which device SdlAudioDevice::openOrNull hands back when SDL has a usable driver and when
 * it has none. SDL takes its driver from the environment, so each test sets the override before it
 * opens the device and keeps it in scope until the end.
 */
#include "platform/audio/SdlAudioDevice.h"

#include "platform/audio/NullAudioDevice.h"
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace torvel {
namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class AudioDriverOverride {
public:
    explicit AudioDriverOverride(const char* driver)
    {
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("SDL_AUDIODRIVER"))
            m_old = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    ~AudioDriverOverride()
    {
        if (m_old)
            setenv("SDL_AUDIODRIVER", m_old->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    AudioDriverOverride(const AudioDriverOverride&) = delete;
    AudioDriverOverride& operator=(const AudioDriverOverride&) = delete;

private:
    std::optional<std::string> m_old;
};

TEST(SdlAudioDevice, FallsBackToTheNullDeviceWithAWarningWhenThereIsNoOutput)
{
    AudioDriverOverride driver("no_such_driver");
    std::string warning;
    // The sink captures a local by reference, so the previous sink goes back before the first
    // ASSERT, which can leave the test early.
    auto previous = Log::setSink([&](LogLevel level, std::string_view message, std::string_view) {
        if (level == LogLevel::Warning)
            warning = message;
    });
    auto device = SdlAudioDevice::openOrNull();
    Log::setSink(previous);
    ASSERT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    EXPECT_NE(warning.find("without sound"), std::string::npos) << warning;
}

TEST(SdlAudioDevice, OpensOnSdlsSilentDriverAndTakesVoices)
{
    AudioDriverOverride driver("dummy");
    auto device = SdlAudioDevice::openOrNull();
    if (dynamic_cast<NullAudioDevice*>(device.get()))
        GTEST_SKIP() << "this SDL build has no dummy audio driver";
    EXPECT_EQ(device->name(), "sdl:dummy");
    VoiceStart voice;
    voice.clip = std::make_shared<AudioClip>("c", 22050, 1, std::vector<float>(2205, 0.5f));
    device->start(1, voice);
    device->update(1, 0.5f, -0.5f);
    device->stop(1);
    // Voice 2 was never started; stopping an unknown id must do no harm.
    device->stop(2);
}

} // namespace
} // namespace torvel
