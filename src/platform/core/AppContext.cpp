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
    m_requestedScene.reset();
    return name;
}

AppContext::Installed::Installed(AppContext& context) : m_previous(g_installed) { g_installed = &context; }

AppContext::Installed::~Installed() { g_installed = m_previous; }

} // namespace torvel
