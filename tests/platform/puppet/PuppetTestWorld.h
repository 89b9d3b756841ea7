#pragma once
// A character laid out as the game does it: a root with the animated body
// (a HumanoidRig posed by the test, no Animator) as child 0 and the puppet as
// child 1, standing on a ground box. One frame is one physics step.
#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/HumanoidRig.h"
#include "platform/core/DataPaths.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/puppet/MuscleCollision.h"
#include "platform/puppet/PuppetBehaviour.h"
#include "platform/puppet/RagdollPuppet.h"
#include "platform/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace torvel::testing_puppet {

constexpr float kStep = 0.02f;

struct Character {
    SceneObject* root = nullptr;
    SceneObject* body = nullptr;
    HumanoidRig* rig = nullptr;
    RagdollPuppet* puppet = nullptr;
    PuppetBehaviour* balance = nullptr;
};

class PuppetTestWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        DataPaths::setRoot(TORVEL_SOURCE_DATA_DIR);
        SceneObject& ground = scene.createObject("Ground");
        ground.transform().setPosition({0, -0.5f, 0});
        ground.addComponent<BoxCollider>().size = {200, 1, 200};
    }

    Character character(const std::string& name = "Person", const Vec3& at = Vec3(0.0f))
    {
        Character c;
        c.root = &scene.createObject(name);
        c.root->transform().setPosition(at);
        c.body = &scene.createObject("Body", c.root);
        c.body->setActive(false);  // fields first, then created
        c.rig = &c.body->addComponent<HumanoidRig>();
        c.rig->showBody = false;
        c.body->setActive(true);
        SceneObject& puppetObject = scene.createObject("Puppet", c.root);
        puppetObject.setActive(false);
        c.puppet = &puppetObject.addComponent<RagdollPuppet>();
        c.puppet->targetRoot = c.body->ref();
        c.balance = &puppetObject.addComponent<PuppetBehaviour>();
        puppetObject.setActive(true);
        return c;
    }

    void frames(int count) { scene.runFrames(count, kStep); }
    void seconds(float s) { scene.runSeconds(s, kStep); }

    static Transform& bone(const Character& c, HumanBodyBones b) { return *c.rig->bone(b); }
    static Transform& muscleOf(const Character& c, HumanBodyBones b) { return c.puppet->muscle(b)->object->transform(); }
    static RigidBody& bodyOf(const Character& c, HumanBodyBones b) { return *c.puppet->muscle(b)->body; }

    // Degrees between two rotations.
    static float angleBetween(const Quat& a, const Quat& b)
    {
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))))));
    }

    Scene scene;
};

} // namespace torvel::testing_puppet
