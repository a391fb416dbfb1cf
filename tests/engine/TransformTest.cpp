/*
 * Checks how an object's world placement follows from its own local values and its parent's, and
 * what a change of parent or sibling order does to both. Objects come from GameObject::Create,
 * some of them under a parent, are changed through their transform or active flag, and are read
 * back in world or local terms. Vectors are compared axis by axis within a small tolerance, since
 * turning by an angle leaves rounding error.
 */
#include <gtest/gtest.h>

#include "engine/Object.h"
#include "tests/support/EngineFixture.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class TransformTest : public testsupport::EngineTest {};

void ExpectNear(Vector3 a, Vector3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldPlacementComposesPositionRotationAndScale) {
  auto* parent = GameObject::Create("p");
  parent->transform->SetPosition({10, 0, -1});
  parent->transform->SetLocalEulerZ(90);
  parent->transform->SetLocalScale({2, 2, 1});
  auto* child = GameObject::Create("c", parent->transform);
  child->transform->SetLocalPosition({1, 0, 0});
  // The local (1, 0, 0) is scaled to (2, 0, 0), turned 90 degrees to (0, 2, 0) and then moved by
  // the parent's (10, 0, -1). Another order of these steps would give another place.
  ExpectNear(child->transform->position(), {10, 2, -1});
  EXPECT_NEAR(child->transform->eulerZ(), 90, 1e-4f);
  // Setting a world position runs the same steps backwards: the offset (0, 4, 0) from the parent
  // turns back to (4, 0, 0) and is divided by the scale 2.
  child->transform->SetPosition({10, 4, -1});
  ExpectNear(child->transform->localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldOrLocalPlacement) {
  auto* a = GameObject::Create("a");
  a->transform->SetPosition({5, 5, 0});
  auto* b = GameObject::Create("b");
  b->transform->SetPosition({1, 1, 0});
  // With true the world place stays and the local one is worked out anew: 1 - 5 = -4 on both axes.
  b->transform->SetParent(a->transform, true);
  ExpectNear(b->transform->position(), {1, 1, 0});
  ExpectNear(b->transform->localPosition(), {-4, -4, 0});
  auto* c = GameObject::Create("c");
  c->transform->SetLocalPosition({1, 1, 0});
  // With false the local place stays, so the world one moves with the new parent: 5 + 1 = 6.
  c->transform->SetParent(a->transform, false);
  ExpectNear(c->transform->position(), {6, 6, 0});
}

TEST_F(TransformTest, MirroringWithNegativeScaleFlipsChildren) {
  auto* p = GameObject::Create("p");
  p->transform->SetLocalScale({-1, 1, 1});
  auto* c = GameObject::Create("c", p->transform);
  c->transform->SetLocalPosition({3, 1, 0});
  ExpectNear(c->transform->position(), {-3, 1, 0});
  // The child's own scale is untouched, so the -1 comes from the parent alone.
  ExpectNear(c->transform->lossyScale(), {-1, 1, 1});
}

TEST_F(TransformTest, SiblingOrderAndCycleRefusal) {
  auto* p = GameObject::Create("p");
  auto* a = GameObject::Create("a", p->transform);
  auto* b = GameObject::Create("b", p->transform);
  auto* c = GameObject::Create("c", p->transform);
  a->transform->SetAsLastSibling();
  // Moving a to the end closes the gap it leaves, so the order is now b, c, a.
  EXPECT_EQ(p->transform->GetChild(0), b->transform);
  EXPECT_EQ(p->transform->GetChild(2), a->transform);
  c->transform->SetSiblingIndex(0);
  EXPECT_EQ(c->transform->GetSiblingIndex(), 0);
  // a is a child of p, so this would close a ring. The call is refused with a logged error, and p
  // stays a root.
  p->transform->SetParent(a->transform);
  EXPECT_EQ(p->transform->parent(), nullptr);
  EXPECT_TRUE(Logged("Cannot parent an object to itself", engine::LogType::Error));
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  auto* child = GameObject::Create("child");
  child->transform->SetParent(off->transform);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own active flag was not changed, so leaving the inactive parent is enough to make
  // it active again.
  child->transform->SetParent(nullptr);
  EXPECT_TRUE(child->activeInHierarchy());
}

}  // namespace
