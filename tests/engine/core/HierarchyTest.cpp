// Hierarchy: children order, search by name, reparenting in world space, deep copies.
#include "Probe.h"

#include "engine/runtime/Engine.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <string>
#include <vector>

using engine::Handle;
using engine::HeadlessEngine;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Keeps the order of the list, so comparing the names also checks the order of siblings.
std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> names;
    for (const SceneObject* object : objects) {
        names.push_back(object->GetName());
    }
    return names;
}

// Compares each axis on its own, so a failure names the one that is off. The tolerance absorbs
// float rounding from rotations, where the sine and cosine of 90 degrees are not exact.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

} // namespace

// Two objects are called "Target" at different depths, so the result shows which branch is
// searched first. No direct child has that name, so the search goes into a, past x and into y, and
// finds the deeper one before it reaches b.
TEST(Hierarchy, FindInChildrenLooksAtDirectChildrenFirstThenChildByChild) {
    HeadlessEngine headless;
    // root
    //   a            (inactive)
    //     x  "Deep"  (found first among a's descendants)
    //     y
    //       "Target" (depth 3)
    //   b
    //     "Target"   (depth 2, a later branch)
    //   "Shadow"     (a direct child, after a and b)
    SceneObject* root = SceneObject::Create("root");
    SceneObject* a = SceneObject::Create("a", root);
    // Made inactive before it gets its children, so "Deep" and the deeper "Target" both lie in a
    // branch that is not active.
    a->SetActive(false);
    SceneObject* x = SceneObject::Create("Deep", a);
    SceneObject* y = SceneObject::Create("y", a);
    SceneObject* deepTarget = SceneObject::Create("Target", y);
    SceneObject* b = SceneObject::Create("b", root);
    SceneObject* shallowTarget = SceneObject::Create("Target", b);
    SceneObject* shadow = SceneObject::Create("Shadow", root);
    struct Case {
        const char* name;
        SceneObject* expected;
        const char* why;
    };
    const Case cases[] = {
        {"Shadow", shadow, "a direct child wins over anything deeper, whatever its place"},
        {"Target", deepTarget, "the first child's whole subtree is searched before the second child's"},
        {"Deep", x, "inactive objects are found"},
        {"root", nullptr, "the object itself is not a descendant"},
        {"missing", nullptr, "no hit gives nothing"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(root->FindInChildren(c.name), c.expected) << c.name << ": " << c.why;
    }
    // Started from b, the same name gives the other object: a search stays within the descendants
    // of the object it is called on.
    EXPECT_EQ(b->FindInChildren("Target"), shallowTarget);
}

TEST(Hierarchy, ChildrenKeepOrderAndReparentingRefusesCycles) {
    HeadlessEngine headless;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* first = SceneObject::Create("first", root);
    SceneObject::Create("second", root);
    SceneObject* grandchild = SceneObject::Create("grandchild", first);
    EXPECT_EQ(Names(root->GetChildren()), (std::vector<std::string>{"first", "second"}));
    // Leaving the parent gives up the place among its children; coming back appends, so the old
    // index is not restored.
    first->SetParent(nullptr);
    first->SetParent(root);
    EXPECT_EQ(Names(root->GetChildren()), (std::vector<std::string>{"second", "first"}))
        << "moved to the end";
    // Grandchild is two levels below root, so the check has to walk the whole chain of parents. A
    // cycle would leave such walks, GetRoot among them, without an end.
    root->SetParent(grandchild);
    root->SetParent(root);
    EXPECT_EQ(root->GetParent(), nullptr) << "no object becomes its own ancestor";
    // IsChildOf accepts any depth, here grandchild to first to root, and the refused moves have
    // left that chain whole.
    EXPECT_TRUE(grandchild->IsChildOf(*root));
    EXPECT_EQ(&grandchild->GetRoot(), root);
}

TEST(Hierarchy, SetAsLastSiblingMovesToTheEndKeepingParentAndLocalPlace) {
    HeadlessEngine headless;
    SceneObject* root = SceneObject::Create("root");
    SceneObject* first = SceneObject::Create("first", root);
    SceneObject::Create("second", root);
    SceneObject::Create("third", root);
    // A position other than the default, so that a move which reset or recomputed it would show.
    first->GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    first->SetParent(root); // the same parent: no change
    EXPECT_EQ(Names(root->GetChildren()), (std::vector<std::string>{"first", "second", "third"}));
    first->SetAsLastSibling();
    EXPECT_EQ(Names(root->GetChildren()), (std::vector<std::string>{"second", "third", "first"}));
    EXPECT_EQ(first->GetParent(), root);
    EXPECT_EQ(first->GetTransform().GetLocalPosition(), (Vector3{1.0f, 2.0f, 0.0f}));
    // Already last, so a second call must leave the order as it is.
    first->SetAsLastSibling();
    EXPECT_EQ(Names(root->GetChildren()), (std::vector<std::string>{"second", "third", "first"}));
    root->SetAsLastSibling(); // a root has no siblings to pass
    EXPECT_EQ(root->GetParent(), nullptr);
}

TEST(Hierarchy, WorldTransformComposesAndSurvivesReparenting) {
    HeadlessEngine headless;
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 1});
    parent->GetTransform().SetLocalRotationZ(90);
    parent->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* child = SceneObject::Create("child", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 2, 0) and then moved by (10, 0,
    // 1), which gives (10, 2, 1).
    ExpectNear(child->GetTransform().GetPosition(), {10, 2, 1}, "rotated a quarter turn, scaled by 2");
    ExpectNear(child->GetTransform().GetLossyScale(), {2, 2, 1}, "lossy scale");

    SceneObject* other = SceneObject::Create("other");
    other->GetTransform().SetLocalPosition({-3, 4, 0});
    // Without a second argument SetParent keeps the world placement and works out new local
    // values. The new parent is neither turned nor scaled, so the local position is (10, 2, 1)
    // minus (-3, 4, 0), or (13, -2, 1).
    child->SetParent(other);
    ExpectNear(child->GetTransform().GetPosition(), {10, 2, 1}, "world position kept");
    ExpectNear(child->GetTransform().GetLocalPosition(), {13, -2, 1}, "new local position");
    ExpectNear(child->GetTransform().GetLossyScale(), {2, 2, 1}, "world scale kept");
    // A wider tolerance than for positions: floats near 90 are already about 7.6e-6 apart.
    EXPECT_NEAR(child->GetTransform().GetRotationZ(), 90.0f, 1e-4f);

    // False keeps the local values instead, so the child moves in the world: under the turned and
    // scaled parent (13, -2, 1) lands at (14, 26, 2).
    child->SetParent(parent, false);
    ExpectNear(child->GetTransform().GetLocalPosition(), {13, -2, 1}, "local values kept");
    // A world position has to be taken back through the parent's move, turn and scale. Here the
    // world origin becomes the local position (0, 5, -1).
    child->GetTransform().SetPosition({0, 0, 0});
    ExpectNear(child->GetTransform().GetPosition(), {0, 0, 0}, "world placement under a rotated parent");
}

TEST(Hierarchy, TransformPointsMapsEveryPointAsTransformPointDoes) {
    HeadlessEngine headless;
    SceneObject* parent = SceneObject::Create("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 1});
    parent->GetTransform().SetLocalRotationZ(90);
    parent->GetTransform().SetLocalScale({2, 2, 1});
    SceneObject* child = SceneObject::Create("child", parent);
    child->GetTransform().SetLocalPosition({1, 0, 0});
    const engine::Transform& transform = child->GetTransform();

    // Under the parent a child point (x, y, z) lands at (10 - 2y, 2(x + 1), 1 + z).
    const Vector3 local[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 2}, {-0.5f, 0.25f, 0}};
    const Vector3 expected[] = {{10, 2, 1}, {10, 4, 1}, {8, 2, 3}, {9.5f, 1, 1}};
    // TransformPoints overwrites its input, so it gets a copy and the local points stay available
    // for the single calls below.
    Vector3 points[] = {local[0], local[1], local[2], local[3]};
    transform.TransformPoints(points);
    for (size_t i = 0; i < std::size(points); ++i) {
        ExpectNear(points[i], expected[i], "point " + std::to_string(i));
        ExpectNear(transform.TransformPoint(local[i]), expected[i], "single point " + std::to_string(i));
    }
}

namespace {

// Notes in Awake whether the children were already there. The search runs once, so an Awake that
// came before the tree was whole would leave the handle empty and log "found nothing".
class Holder : public engine::Behaviour<Holder> {
public:
    int value = 0;
    Handle<SceneObject> shadow; // found again in Awake
    // Optional, and not owned. It has to be set before Awake runs; the tests manage this with a
    // template, which is not awoken, or with a build scope. A copy inherits the pointer and writes
    // to the same log.
    std::vector<std::string>* awakeLog = nullptr;

protected:
    void Awake() override {
        shadow = GetSceneObject()->FindInChildren("Shadow");
        if (awakeLog != nullptr) {
            awakeLog->push_back(GetSceneObject()->GetName() + (shadow ? " found Shadow" : " found nothing"));
        }
    }
};

class BaseView : public engine::Behaviour<BaseView> {
public:
    int baseValue = 1;
};

// Naming BaseView as the second argument makes it the base class, so a lookup by BaseView also
// finds this component.
class DerivedView : public engine::Behaviour<DerivedView, BaseView> {
public:
    int derivedValue = 2;
};

} // namespace

TEST(Hierarchy, InstantiateCopiesTheTreeAndAwakesOnceItIsWhole) {
    // Declared before the engine so that it is destroyed after it, because components in the
    // engine keep a pointer to this log.
    std::vector<std::string> log;
    HeadlessEngine headless;
    // The values set on the template differ from the defaults, so a field the copy missed would
    // show up in the checks below.
    SceneObject* original = SceneObject::CreateTemplate("Block");
    original->SetLayer("Block");
    original->GetTransform().SetLocalScale({1, 2, 1});
    Holder* holder = original->AddComponent<Holder>();
    holder->value = 7;
    holder->awakeLog = &log;
    SceneObject* shadow = SceneObject::Create("Shadow", original);
    // Inactive for two reasons: the copy must take over the flag, and the search in Awake must
    // still find the object.
    shadow->SetActive(false);
    SceneObject::Create("OverLayer", original);
    original->AddComponent<DerivedView>()->derivedValue = 5;
    EXPECT_TRUE(log.empty()) << "a template is never awoken";

    SceneObject* pool = SceneObject::Create("Pool");
    // The single log entry checks two things at once: the copy's Awake ran exactly once, and it
    // ran with the children in place.
    SceneObject* copy = engine::Instantiate(*original, pool);
    EXPECT_EQ(log, (std::vector<std::string>{"Block found Shadow"}))
        << "Awake ran after the children existed";
    EXPECT_EQ(copy->GetParent(), pool);
    EXPECT_EQ(copy->GetLayer(), "Block");
    EXPECT_EQ(copy->GetTransform().GetLocalScale(), (Vector3{1, 2, 1}));
    EXPECT_EQ(Names(copy->GetChildren()), (std::vector<std::string>{"Shadow", "OverLayer"}));
    EXPECT_FALSE(copy->GetChild(0)->ActiveSelf()) << "own active flags are copied";
    EXPECT_TRUE(copy->ActiveInHierarchy()) << "a copy of a template is a live object";

    Holder* copied = copy->GetComponent<Holder>();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, holder);
    EXPECT_EQ(copied->value, 7);
    // The template never ran Awake, so its own handle is empty. The copy filled this one by
    // searching its own children.
    EXPECT_EQ(copied->shadow.Get(), copy->GetChild(0))
        << "the reference points into the copy, not the template";
    auto* derived = copy->GetComponent<DerivedView>();
    ASSERT_NE(derived, nullptr) << "a derived component is cloned as itself";
    EXPECT_EQ(derived->derivedValue, 5);
    // Looked up by its base type, the component is the same object, not a second one cut down to
    // BaseView.
    EXPECT_EQ(copy->GetComponent<BaseView>(), derived);

    copied->value = 9;
    EXPECT_EQ(holder->value, 7) << "the copy is independent";
    // A handle, unlike a pointer, can still be asked after the object has died. Destroy only marks
    // the copy, and the frame step removes it.
    const Handle<SceneObject> copyHandle(copy);
    copy->Destroy();
    headless.StepFrame();
    EXPECT_FALSE(copyHandle);
    EXPECT_EQ(original->GetChildCount(), 2u) << "destroying a copy leaves the template";
}

TEST(Hierarchy, BuildScopeDefersAwakeUntilTheTreeIsBuilt) {
    std::vector<std::string> log;
    HeadlessEngine headless;
    {
        // Awake waits until this scope ends at the closing brace. By then the log pointer is set
        // and the Shadow child exists, both of which come after AddComponent.
        const engine::Engine::BuildScope scope(headless.GetEngine());
        SceneObject* board = SceneObject::Create("Board");
        board->AddComponent<Holder>()->awakeLog = &log;
        SceneObject::Create("Shadow", board);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Board found Shadow"}));
}

// An object lent to another tree goes back to its fallback parent when that tree dies, unless it
// was destroyed itself or the fallback dies in the same frame.
TEST(Hierarchy, AnObjectWithAFallbackParentOutlivesADyingAncestor) {
    enum class Act { DestroyAncestor, DestroyAncestorAndFallback, DestroyItself, PlaceUnderDyingAncestor };
    struct Case {
        const char* name;
        Act act;
        bool survives;
    };
    const Case cases[] = {{"ancestor dies", Act::DestroyAncestor, true},
                          {"fallback dies too", Act::DestroyAncestorAndFallback, false},
                          {"destroyed itself", Act::DestroyItself, false},
                          {"placed under a dying ancestor", Act::PlaceUnderDyingAncestor, true}};
    for (const Case& c : cases) {
        // Each case gets its own log and engine, so no object or pending destruction carries over.
        // The log comes first and outlives the probes that write to it.
        Log log;
        HeadlessEngine headless;
        SceneObject* home = SceneObject::Create("Home");
        SceneObject* lent = SceneObject::Create("Lent", home);
        lent->SetFallbackParent(home);
        lent->AddComponent<Probe>(log, "lent");
        SceneObject::Create("Inner", lent);
        SceneObject* borrower = SceneObject::Create("Borrower");
        SceneObject* holder = SceneObject::Create("Holder", borrower);
        // Home stays at the origin, so the position checked at the end can only come from the
        // borrower: lent has a zero local position and takes its place from there.
        borrower->GetTransform().SetPosition({2.0f, 3.0f, 0.0f});
        // In the last case lent stays at home for now and is moved only after the borrower has
        // been told to die.
        if (c.act != Act::PlaceUnderDyingAncestor) {
            lent->SetParent(holder, false);
        }
        // One frame lets the hooks of a new object run; the log is then cleared, so that only what
        // the destruction causes is compared.
        headless.StepFrame();
        log.clear();
        // Lent may be gone after the step, so its pointer is used again only when this handle says
        // it survived.
        const Handle<SceneObject> watched(lent);
        switch (c.act) {
        case Act::DestroyAncestor:
            borrower->Destroy();
            break;
        case Act::DestroyAncestorAndFallback:
            borrower->Destroy();
            home->Destroy();
            break;
        case Act::DestroyItself:
            lent->Destroy();
            break;
        case Act::PlaceUnderDyingAncestor:
            borrower->Destroy();
            // The borrower is still in place until the frame step, so its holder can take a child
            // even now. Lent must be rescued although it arrived after the Destroy call.
            lent->SetParent(holder, false);
            break;
        }
        headless.StepFrame();
        EXPECT_EQ(static_cast<bool>(watched), c.survives) << c.name;
        if (c.survives) {
            EXPECT_EQ(lent->GetParent(), home) << c.name;
            EXPECT_EQ(lent->GetChildCount(), 1u) << c.name << ": its subtree comes along";
            // Going home keeps the world position: (2, 3, 0) is where lent stood under the
            // borrower, not where it first stood under home.
            EXPECT_EQ(lent->GetTransform().GetPosition(), (Vector3{2.0f, 3.0f, 0.0f})) << c.name;
            // The rescue must look like an ordinary frame to the component, with nothing logged
            // for being destroyed or started again.
            EXPECT_EQ(log, (Log{"lent.Update"})) << c.name << ": no hook of its own but its Update";
        }
    }
}
