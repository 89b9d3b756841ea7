/*
 * Creates an object and runs one frame without crashing.
 */
#include "platform/scene/Scene.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { torvel::Scene s; s.createObject("a"); s.runFrame(0.02f); }
