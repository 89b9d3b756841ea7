/*
 * Owns the scene in front and, during a background load, the next one, and moves the run from one
 * to the other. load swaps at once, while advanceLoad builds and then bakes over two calls, after
 * which activationDue and activate do the swap. Both ways take the clock, replay, recorder and
 * trace through carryFrom and end in started.
 */
#include "launcher/GameSession.h"

#include "game/frame/GameplayEvents.h"
#include "launcher/StoreTrace.h"
#include "platform/core/AppContext.h"
#include "platform/core/DataPaths.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInput.h"
#include "platform/nav/NavigationService.h"
#include "platform/scene/Scene.h"
#include "platform/trace/GameplayTrace.h"

namespace torvel {
namespace {

constexpr float kBuiltProgress = 0.5f;

} // namespace

GameSession::GameSession(const Options& options, bool headless, PreferenceStore& store)
    : m_options(options), m_headless(headless), m_store(store), m_loader(DataPaths::root())
{
    if (!options.traceFile.empty())
        m_trace = GameplayTrace::openFile(options.traceFile);
}

GameSession::~GameSession() = default;

RunCarry GameSession::carryFrom(Scene* old)
{
    RunCarry carry;
    if (old) {
        carry.clock = old->clock();
        // The replay is shared with the old scene's input, but the recorder is moved out, so the
        // old scene no longer has it after this.
        if (InputService* input = InputService::of(*old)) {
            carry.replay = input->replay();
            carry.recorder = input->takeRecorder();
        }
    }
    carry.trace = m_trace;
    return carry;
}

Scene& GameSession::load(const std::string& sceneName)
{
    RunCarry carry = carryFrom(m_scene.get());
    m_loading.reset();
    // The store trace's listener holds a reference to the scene, so it has to go before the scene
    // does.
    m_storeTrace.reset();
    m_scene.reset();
    m_scene = m_loader.loadScene(sceneName, [&](Scene& created) {
        installServices(created, m_options, m_headless, m_loader.scenePath(sceneName), carry);
    });
    started(*m_scene);
    return *m_scene;
}

void GameSession::started(Scene& scene)
{
    // Callers reset m_storeTrace first: the new StoreTrace is built before the assignment destroys
    // an old one, whose destructor would clear the listener just set.
    m_storeTrace = std::make_unique<StoreTrace>(m_store, scene);
    GameplayTrace::event(scene, GameplayEvents::kSceneLoaded).text("scene", scene.name());
}

void GameSession::advanceLoad()
{
    const std::shared_ptr<SceneLoadOperation> load = AppContext::current().pendingLoad();
    if (!load || load->progress >= SceneLoadOperation::kReadyProgress)
        return;
    // Asking for a different scene name midway drops the one being built and starts again at the
    // first stage.
    if (!m_loading || m_loading->name() != load->sceneName) {
        RunCarry carry = carryFrom(m_scene.get());
        m_loading = m_loader.loadScene(load->sceneName, [&](Scene& created) {
            installServices(created, m_options, m_headless, m_loader.scenePath(load->sceneName), carry);
        });
        // The scene in front keeps recording until the new one takes over.
        if (InputService* input = InputService::of(*m_loading); input && m_scene)
            if (InputService* front = InputService::of(*m_scene))
                front->setRecorder(input->takeRecorder());
        load->progress = kBuiltProgress;
        return;
    }
    if (NavigationService* navigation = NavigationService::find(*m_loading))
        navigation->bake();
    load->progress = SceneLoadOperation::kReadyProgress;
}

bool GameSession::activationDue() const
{
    const std::shared_ptr<SceneLoadOperation>& load = AppContext::current().pendingLoad();
    return m_loading && load && load->waitsForActivation() && load->allowSceneActivation;
}

Scene& GameSession::activate()
{
    AppContext& app = AppContext::current();
    // A copy, so the operation can still be marked done after clearPendingLoad.
    const std::shared_ptr<SceneLoadOperation> load = app.pendingLoad();
    // The clock carried at build time is behind by now: built at 10 s and activated at 12 s, the
    // new scene must go on from 12.
    m_loading->clock() = m_scene->clock();
    if (InputService* front = InputService::of(*m_scene))
        if (InputService* input = InputService::of(*m_loading))
            input->setRecorder(front->takeRecorder());
    m_storeTrace.reset();
    m_scene = std::move(m_loading);
    app.clearPendingLoad();
    if (load)
        load->isDone = true;
    started(*m_scene);
    return *m_scene;
}

} // namespace torvel
