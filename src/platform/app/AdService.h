#pragma once
// What the game needs of an advert service: set it up with the game's
// identifier and a test flag, ask whether the default placement is ready, and
// show the default placement or a named one. Nothing waits for an advert: a
// show returns at once and no result (watched, skipped, failed) comes back.
// The application owns one (AppContext::adverts); none means no adverts.
#include <string>

namespace torvel {

class AdService {
public:
    virtual ~AdService() = default;

    virtual void initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool isReady() const = 0;
    virtual void show() = 0;
    virtual void show(const std::string& placement) = 0;
};

} // namespace torvel
