// Cost of one frame of the town at 1280x720, empty or with 100 or 200 people
// walking its streets, on a real window (under Xvfb, Mesa's software renderer), split into
// simulation (input to late tick), rendering (the 3D pass, finished on the GPU)
// and UI (the GUI pass, finished likewise); the buffer swap is reported apart.
// Two crowds: the town's own people from their prefabs (minds, ragdolls,
// labels and all), and plain humanoids (HumanoidRig, the "Townsperson"
// controller and a NavAgent walking between street corners) to show what the
// bodies alone cost. Next to the times, the renderer's draw calls, instances
// and triangles per frame. Skipped without a display.
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/AnimationService.h"
#include "platform/anim/Animator.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/app/Window.h"
#include "platform/app/WindowedLoop.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/DataPaths.h"
#include "platform/core/Log.h"
#include "platform/input/InputInstall.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavigationService.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/gl/GlApi.h"
#include "platform/scene/ObjectCloner.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneService.h"
#include "platform/ui/UiService.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>

namespace torvel {
namespace {

using BenchClock = std::chrono::steady_clock;

constexpr float kFrameSeconds = 1.0f / 30.0f;

// Street corners and pavements the walkers go between (the main street runs
// along z at x = 0, the cross streets along x at z = -55 and 55).
constexpr std::array<Vec3, 10> kCorners{{
    {-3, 0, -100}, {3, 0, -55}, {-3, 0, -20}, {3, 0, 20}, {-3, 0, 55},
    {3, 0, 100}, {-40, 0, 55}, {40, 0, 55}, {-40, 0, -55}, {40, 0, -55},
}};

// Moments of one frame, stamped by two services: one placed before the
// renderer and the GUI (last of the audio place), one after them, so their
// hooks bracket both stages.
struct FrameStamps {
    BenchClock::time_point renderBegin, renderEnd, uiBegin, uiEnd;
};

class StageMark final : public SceneService {
public:
    StageMark(FrameStamps& stamps, bool opening) : m_stamps(stamps), m_opening(opening) {}

    ServicePlace place() const override { return m_opening ? ServicePlace::Audio : ServicePlace::Other; }

    void render(Scene&) override { stamp(m_stamps.renderBegin, m_stamps.renderEnd); }
    void beginGui(Scene&) override
    {
        if (m_opening)
            m_stamps.uiBegin = BenchClock::now();
    }
    void endGui(Scene&) override
    {
        if (!m_opening)
            stamp(m_stamps.uiBegin, m_stamps.uiEnd);
    }

private:
    // GL calls only queue work; the closing mark waits for it, so a stage is
    // charged with its own drawing.
    void stamp(BenchClock::time_point& begin, BenchClock::time_point& end)
    {
        if (m_opening) {
            begin = BenchClock::now();
            return;
        }
        gl().Finish();
        end = BenchClock::now();
    }

    FrameStamps& m_stamps;
    bool m_opening;
};

class CornerWalker final : public Component {
public:
    int corner = 0;

protected:
    void started() override
    {
        if (auto* agent = object().getComponent<NavAgent>())
            m_agent = agent->ref<NavAgent>();
        if (auto* animator = object().getComponent<Animator>())
            m_animator = animator->ref<Animator>();
        next();
    }
    void tick() override
    {
        NavAgent* agent = m_agent.get();
        if (!agent)
            return;
        if (agent->hasArrived() || !agent->hasDestination())
            next();
        if (Animator* animator = m_animator.get())
            animator->SetFloat("Forward", glm::length(agent->velocity()) / agent->speed);
    }

private:
    void next()
    {
        corner = (corner + 3) % static_cast<int>(kCorners.size());
        if (NavAgent* agent = m_agent.get())
            agent->SetDestination(kCorners[static_cast<std::size_t>(corner)]);
    }

    Ref<NavAgent> m_agent;
    Ref<Animator> m_animator;
};

Vec3 startingPlace(int i)
{
    const Vec3& corner = kCorners[static_cast<std::size_t>(i) % kCorners.size()];
    return corner + Vec3(float(i % 5) - 2.0f, 0, float(i / 10));
}

// Plain humanoids: what the people cost to animate, walk and draw, without
// their minds, ragdolls and labels.
void addHumanoids(Scene& scene, int people)
{
    auto controller = AnimationLibrary::current().controller("Townsperson");
    for (int i = 0; i < people; ++i) {
        SceneObject& person = scene.createObject("Person" + std::to_string(i));
        person.transform().setPosition(startingPlace(i));
        person.addComponent<HumanoidRig>();
        person.addComponent<Animator>().setController(controller);
        person.addComponent<NavAgent>().speed = 1.2f + 0.02f * float(i % 20);
        person.addComponent<CornerWalker>().corner = i;
    }
}

// The town's own people, copied from the scene's templates (which give them
// their places to go, as the spawners' copies have) and left to their trees.
void addTownspeople(Scene& scene, int people)
{
    static constexpr std::array<const char*, 3> kinds{"PersonTemplates/TemplateStudentNormal",
                                                      "PersonTemplates/TemplateStudentNormalGirl",
                                                      "PersonTemplates/TemplateStudentPunk"};
    for (int i = 0; i < people; ++i) {
        const SceneObject* original = scene.findPath(kinds[static_cast<std::size_t>(i) % kinds.size()]);
        cloneObject(scene, *original, startingPlace(i), Quat(1, 0, 0, 0)).setActive(true);
    }
}

using AddPeople = void (*)(Scene&, int people);

struct TownRun {
    std::unique_ptr<Window> window;
    std::unique_ptr<Scene> scene;
    GlRenderer* renderer = nullptr;
    FrameStamps stamps;
};

// The same services the game's windowed run puts on the scene, with the
// stage marks around the renderer and the GUI.
bool openTown(TownRun& run, AddPeople addPeople, int people)
{
    DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
    Log::setQuiet(true);
    if (!Window::displayAvailable())
        return false;
    WindowSettings settings;
    settings.resizable = false;
    run.window = Window::open(settings);
    if (!run.window)
        return false;
    SceneLoader loader(DataPaths::root());
    run.scene = loader.loadScene("main");
    Scene& scene = *run.scene;
    scene.addService<NavigationService>(scene).bake();
    installInput(scene, InputFiles{});
    AnimationService::ensure(scene);
    scene.addService<AudioMixer>(AudioMixer::openDevice(true));
    addPeople(scene, people);
    scene.addService<StageMark>(run.stamps, true);
    run.renderer = &installRenderer(scene, *run.window);
    UiService::Options uiOptions;
    uiOptions.japaneseFont = true;  // as the game has it
    UiService& ui = scene.addService<UiService>(uiOptions);
    ui.attachWindow(run.window->sdlWindow(), run.window->glContext());
    scene.addService<StageMark>(run.stamps, false);
    return true;
}

// People under way at the end (the town's spawners may add a few of their
// own): a crowd that stood still would make the simulation look cheaper.
int countWalking(const Scene& scene)
{
    int n = 0;
    for (const NavAgent* agent : scene.findObjectsOfType<NavAgent>())
        n += glm::length(agent->velocity()) > 0.1f ? 1 : 0;
    return n;
}

double millis(BenchClock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void runTown(benchmark::State& state, AddPeople addPeople, int people)
{
    TownRun run;
    try {
        if (!openTown(run, addPeople, people)) {
            state.SkipWithError("no display to open a 1280x720 window on");
            return;
        }
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (int i = 0; i < 60; ++i) {  // past the first paths and shader builds
        run.scene->runFrame(kFrameSeconds);
        run.window->swapBuffers();
    }
    double simulation = 0, rendering = 0, ui = 0, present = 0;
    RenderStats drawn;
    for (auto _ : state) {
        run.window->pollEvents();
        const auto begin = BenchClock::now();
        run.scene->runFrame(kFrameSeconds);
        run.window->swapBuffers();
        const auto end = BenchClock::now();
        const FrameStamps& s = run.stamps;
        simulation += millis(s.renderBegin - begin);
        rendering += millis(s.renderEnd - s.renderBegin);
        ui += millis(s.uiEnd - s.uiBegin);
        present += millis(end - s.uiEnd);
        const RenderStats& frame = run.renderer->lastStats();
        drawn.drawCalls += frame.drawCalls;
        drawn.instances += frame.instances;
        drawn.triangles += frame.triangles;
    }
    const auto perFrame = [&](double total) {
        return benchmark::Counter(total, benchmark::Counter::kAvgIterations);
    };
    state.counters["simulation_ms"] = perFrame(simulation);
    state.counters["rendering_ms"] = perFrame(rendering);
    state.counters["ui_ms"] = perFrame(ui);
    state.counters["swap_ms"] = perFrame(present);
    state.counters["draw_calls"] = perFrame(static_cast<double>(drawn.drawCalls));
    state.counters["instances"] = perFrame(static_cast<double>(drawn.instances));
    state.counters["triangles"] = perFrame(static_cast<double>(drawn.triangles));
    state.counters["walking"] = static_cast<double>(countWalking(*run.scene));
}

void addNobody(Scene&, int) {}

void BM_TownFrameEmpty(benchmark::State& state)
{
    runTown(state, addNobody, 0);
}
BENCHMARK(BM_TownFrameEmpty)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_TownFrame100Humanoids(benchmark::State& state)
{
    runTown(state, addHumanoids, 100);
}
BENCHMARK(BM_TownFrame100Humanoids)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

void BM_TownFrameTownspeople(benchmark::State& state)
{
    runTown(state, addTownspeople, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_TownFrameTownspeople)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(5.0);

} // namespace
} // namespace torvel
