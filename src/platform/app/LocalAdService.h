#pragma once
// Our own advert service for the desktop game. An advert is "ready" a set
// number of seconds after the service is set up, and again that long after the
// last one closed; showing one puts up a full-window panel of our own
// (AdvertOverlay draws it) that closes by itself after a few seconds or by its
// close button. The game loop never waits: the panel is drawn over the running
// game. Headless, an advert is ready at once and nothing is shown. Times are
// real seconds from the clock it is given.
#include "platform/app/AdService.h"

#include <functional>
#include <optional>
#include <string>

namespace torvel {

struct AdSettings {
    double readySeconds = 3.0;  // from set-up, or from the last close, to ready
    double showSeconds = 5.0;   // how long a shown advert stays up
};

class LocalAdService final : public AdService {
public:
    static constexpr const char* kDefaultPlacement = "video";

    using RealClock = std::function<double()>;
    // Without a clock, the process's steady clock.
    LocalAdService(AdSettings settings, bool headless, RealClock clock = {});

    void initialize(const std::string& gameId, bool testMode) override;
    bool isReady() const override;
    void show() override { show(kDefaultPlacement); }
    void show(const std::string& placement) override;

    // The placement on screen now, if any; one that has had its time closes.
    std::optional<std::string> showing();
    double secondsLeft() const;
    void close();

    const std::string& gameId() const { return m_gameId; }
    bool testMode() const { return m_testMode; }
    int shownCount() const { return m_shownCount; }

private:
    AdSettings m_settings;
    bool m_headless;
    RealClock m_clock;
    bool m_initialized = false;
    std::string m_gameId;
    bool m_testMode = false;
    double m_loadedAt = 0.0;
    std::optional<std::string> m_showing;
    double m_shownAt = 0.0;
    int m_shownCount = 0;
};

} // namespace torvel
