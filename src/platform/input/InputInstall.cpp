/*
 * Finds the scene's InputService or adds one, then attaches a replay and a recorder where a path
 * is given.
 */
#include "platform/input/InputInstall.h"

#include "platform/input/InputRecorder.h"
#include "platform/input/InputService.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Scene.h"

namespace torvel {

InputService& installInput(Scene& scene, const InputFiles& files)
{
    InputService* service = InputService::of(scene);
    if (service == nullptr)
        service = &scene.addService<InputService>();
    // The replay comes first, so a script that fails to load throws before toFile empties an
    // existing recording.
    if (!files.script.empty())
        service->setReplay(ScriptedInput::fromFile(files.script));
    if (!files.record.empty())
        service->setRecorder(InputRecorder::toFile(files.record));
    return *service;
}

} // namespace torvel
