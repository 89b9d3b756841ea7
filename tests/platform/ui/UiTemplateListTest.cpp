// Copies of a template entry under a parent: each copy is its own object with
// its own texts, shown even though the template is hidden; clearing takes the
// copies off the screen at once and out of the scene by the frame's end.
#include "platform/ui/UiTemplateList.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTestWorld.h"

#include <gtest/gtest.h>

namespace torvel {
namespace {

class UiTemplateLists : public ::testing::Test {
protected:
    test::UiTestWorld world;
    SceneObject& list = world.widgetObject("List", world.canvasObject, Vec2(0.0f), Vec2(400.0f, 600.0f));
    SceneObject& entry = makeEntry();
    UiTemplateList& copies = makeCopies();

    SceneObject& makeEntry()
    {
        SceneObject& e = world.widgetObject("ListItem", world.canvasObject, Vec2(0.0f, 10.0f), Vec2(400.0f, 50.0f));
        world.scene.createObject("Content", &e).addComponent<UiText>().text = "template";
        world.scene.createObject("Status", &e).addComponent<UiText>();
        e.setActive(false);
        return e;
    }
    UiTemplateList& makeCopies()
    {
        UiTemplateList& c = world.canvasObject.addComponent<UiTemplateList>();
        c.parent = list.ref();
        c.entryTemplate = entry.ref();
        return c;
    }
    static UiText& textOf(SceneObject& o, const char* child) { return *o.find(child)->getComponent<UiText>(); }
};

TEST_F(UiTemplateLists, CopiesAreShownIndependentEntriesUnderTheParent)
{
    SceneObject* first = copies.addCopy();
    SceneObject* second = copies.addCopy();
    ASSERT_TRUE(first && second);
    textOf(*first, "Content").setText("Beat five a people!");
    textOf(*second, "Status").setColor(Vec4(0, 1, 0, 1));

    EXPECT_EQ(list.childCount(), 2u);
    EXPECT_EQ(first->transform().parentObject(), &list);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_FALSE(entry.activeSelf()) << "the template stays hidden";
    EXPECT_EQ(textOf(*second, "Content").text, "template");
    EXPECT_EQ(textOf(entry, "Content").text, "template");
    EXPECT_EQ(textOf(entry, "Status").color, Vec4(1.0f));
    EXPECT_EQ(first->transform().localPosition(), entry.transform().localPosition());
}

TEST_F(UiTemplateLists, ClearHidesAtOnceAndRemovesByTheEndOfTheFrame)
{
    SceneObject* old = copies.addCopy();
    copies.addCopy();
    const Ref<SceneObject> oldRef = old->ref();
    copies.clear();
    EXPECT_FALSE(old->activeInHierarchy());
    EXPECT_TRUE(copies.entries().empty());
    copies.addCopy();  // rebuilt in the same handler, as a list refresh does
    world.frame();
    EXPECT_TRUE(oldRef.empty());
    EXPECT_EQ(list.childCount(), 1u);
    EXPECT_FALSE(entry.isRemoved());
}

TEST_F(UiTemplateLists, RemoveChildrenSparesTheTemplateWhenItLivesUnderTheParent)
{
    entry.transform().setParent(&list, false);
    copies.addCopy();
    copies.addCopy();
    UiTemplateList::removeChildren(list, &entry);
    world.frame();
    ASSERT_EQ(list.childCount(), 1u);
    EXPECT_EQ(list.child(0), &entry);
}

TEST_F(UiTemplateLists, MissingTemplateMakesNothing)
{
    copies.entryTemplate.reset();
    EXPECT_EQ(copies.addCopy(), nullptr);
    EXPECT_EQ(list.childCount(), 0u);
}

} // namespace
} // namespace torvel
