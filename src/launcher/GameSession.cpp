#include "launcher/GameSession.h"

#include "game/frame/GameplayEvents.h"
#include "launcher/GameRun.h"
#include "launcher/StoreTrace.h"
#include "platform/core/DataPaths.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {

GameSession::GameSession(const Options& options, bool headless, PreferenceStore& store)
    : m_options(options), m_headless(headless), m_store(store), m_loader(DataPaths::root())
{
    if (!options.traceFile.empty())
        m_trace = GameplayTrace::openFile(options.traceFile);
}

GameSession::~GameSession() = default;

Scene& GameSession::load(const std::string& sceneName)
{
    RunCarry carry;
    if (m_scene) {
        carry.clock = m_scene->clock();
        if (InputService* input = InputService::of(*m_scene)) {
            carry.replay = input->replay();
            carry.recorder = input->takeRecorder();
        }
    }
    carry.trace = m_trace;
    m_storeTrace.reset();
    m_scene.reset();
    m_scene = m_loader.loadScene(sceneName, [&](Scene& created) {
        installServices(created, m_options, m_headless, m_loader.scenePath(sceneName), carry);
    });
    m_storeTrace = std::make_unique<StoreTrace>(m_store, *m_scene);
    GameplayTrace::event(*m_scene, GameplayEvents::kSceneLoaded).text("scene", m_scene->name());
    return *m_scene;
}

} // namespace torvel
