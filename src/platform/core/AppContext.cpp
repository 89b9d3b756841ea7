/*
 * Resolves the current application context and hands the game's requests to whoever takes them,
 * each at most once. Installed guards nest by remembering the previous context, so they must end
 * in reverse order, and a context must outlive its guard.
 */
#include "platform/core/AppContext.h"

namespace torvel {
namespace {

AppContext* g_installed = nullptr;

AppContext& defaultContext()
{
    static AppContext context;
    return context;
}

} // namespace

AppContext& AppContext::current() { return g_installed ? *g_installed : defaultContext(); }

std::optional<std::string> AppContext::takeSceneRequest()
{
    std::optional<std::string> name = std::move(m_requestedScene);
    // Moving from an optional leaves it engaged, so without the reset sceneRequested would stay
    // true.
    m_requestedScene.reset();
    return name;
}

std::optional<ScreenResolution> AppContext::takeResolutionRequest()
{
    std::optional<ScreenResolution> resolution = m_requestedResolution;
    m_requestedResolution.reset();
    return resolution;
}

std::shared_ptr<SceneLoadOperation> AppContext::loadSceneAsync(std::string name)
{
    // A holder of an earlier operation keeps that object alive, but pendingLoad now returns this
    // one.
    m_pendingLoad = std::make_shared<SceneLoadOperation>();
    m_pendingLoad->sceneName = std::move(name);
    return m_pendingLoad;
}

AppContext::Installed::Installed(AppContext& context) : m_previous(g_installed) { g_installed = &context; }

AppContext::Installed::~Installed() { g_installed = m_previous; }

} // namespace torvel
