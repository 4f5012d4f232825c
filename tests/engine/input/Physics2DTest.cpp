// Ray casts against box colliders: the pick under a finger with overlapping blocks, layers,
// inactive and disabled colliders, turned and scaled boxes, and rays with a direction.
#include "engine/input/Physics2D.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "platform/headless/HeadlessEngine.h"

#include <gtest/gtest.h>

#include <string>

using engine::BoxCollider2D;
using engine::HeadlessEngine;
using engine::Physics2D;
using engine::SceneObject;
using engine::Vector2;

namespace {
// A 1 x 1 block centred at `at`, on `layer`, drawn at `order` (no renderer when order is absent).
SceneObject* Block(const std::string& name, Vector2 at, std::optional<int> order,
                   const std::string& layer = "Block") {
    SceneObject* object = SceneObject::Create(name);
    object->SetLayer(layer);
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    object->AddComponent<BoxCollider2D>();
    if (order) {
        object->AddComponent<engine::SpriteRenderer>(nullptr, *order);
    }
    return object;
}

std::string HitName(Vector2 point, std::string_view layer = "Block") {
    const engine::RaycastHit2D hit = Physics2D::Raycast(point, {0.0f, 0.0f}, Physics2D::Infinity, layer);
    return hit ? hit.GetSceneObject()->GetName() : "none";
}
} // namespace

TEST(Physics2D, ZeroDirectionPicksTheTopmostContainingColliderOnTheLayer) {
    HeadlessEngine headless;
    Block("Low", {0.0f, 0.0f}, 1);
    SceneObject* high = Block("High", {0.5f, 0.0f}, 5);
    Block("LaterSameOrder", {-0.5f, 0.0f}, 1);
    Block("Undrawn", {0.0f, 0.4f}, std::nullopt);
    Block("OtherLayer", {0.0f, 0.0f}, 9, "Default");

    struct Case {
        Vector2 point;
        const char* expected;
    };
    const Case cases[] = {
        {{0.2f, 0.0f}, "High"},             // Low, High and Undrawn contain it
        {{-0.2f, -0.2f}, "LaterSameOrder"}, // Low and LaterSameOrder: same order, later created wins
        {{-0.45f, 0.8f}, "Undrawn"},        // only the undrawn box reaches up here
        {{-1.1f, 0.0f}, "none"},            // left of every box
        {{-1.0f, 0.5f}, "LaterSameOrder"},  // a corner counts as inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(HitName(c.point), c.expected);
    }
    EXPECT_EQ(HitName({0.0f, 0.0f}, "Default"), "OtherLayer");

    // Inactive objects, disabled colliders and a hidden renderer change the answer.
    high->SetActive(false);
    EXPECT_EQ(HitName({0.2f, 0.0f}), "Low"); // a drawn box is above the undrawn one
    high->SetActive(true);
    high->GetComponent<engine::SpriteRenderer>()->SetEnabled(false); // now ranks below drawn boxes
    EXPECT_EQ(HitName({0.2f, -0.3f}), "Low");
    high->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(HitName({0.9f, 0.0f}), "none");
}

TEST(Physics2D, ChildOfAnInactiveParentAndDestroyedObjectsAreNotHit) {
    HeadlessEngine headless;
    SceneObject* pool = SceneObject::Create("Pool");
    SceneObject* pooled = Block("Pooled", {0.0f, 0.0f}, 3);
    pooled->SetParent(pool);
    SceneObject* doomed = Block("Doomed", {0.0f, 0.0f}, 1);
    EXPECT_EQ(HitName({0.0f, 0.0f}), "Pooled");
    pool->SetActive(false);
    EXPECT_EQ(HitName({0.0f, 0.0f}), "Doomed");
    engine::Destroy(doomed);
    headless.StepFrame();
    EXPECT_EQ(HitName({0.0f, 0.0f}), "none");
}

TEST(Physics2D, BoxesTurnAndScaleWithTheirTransform) {
    HeadlessEngine headless;
    SceneObject* wide = Block("Wide", {0.0f, 0.0f}, 0);
    auto* collider = wide->GetComponent<BoxCollider2D>();
    collider->size = {2.1f, 1.05f};
    collider->offset = {0.525f, 0.0f};
    EXPECT_TRUE(collider->OverlapPoint({1.5f, 0.0f}));
    EXPECT_FALSE(collider->OverlapPoint({-0.6f, 0.0f}));

    wide->GetTransform().SetLocalRotationZ(90.0f); // the box now stands upright, offset upwards
    EXPECT_TRUE(collider->OverlapPoint({0.0f, 1.5f}));
    EXPECT_FALSE(collider->OverlapPoint({1.5f, 0.0f}));

    wide->GetTransform().SetLocalRotationZ(0.0f);
    wide->GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    EXPECT_TRUE(collider->OverlapPoint({3.0f, 0.0f}));
    wide->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f}); // hidden by scale: never hit
    EXPECT_FALSE(collider->OverlapPoint({0.0f, 0.0f}));
    EXPECT_EQ(HitName({0.0f, 0.0f}), "none");
}

TEST(Physics2D, RaysWithADirectionHitTheNearestBoxWithinTheDistance) {
    HeadlessEngine headless;
    Block("Near", {3.0f, 0.0f}, 0);
    Block("Far", {6.0f, 0.0f}, 7);
    struct Case {
        Vector2 origin;
        Vector2 direction;
        float distance;
        const char* expected;
        float hitDistance;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, {1.0f, 0.0f}, Physics2D::Infinity, "Near", 2.5f},
        {{0.0f, 0.0f},
         {5.0f, 0.0f},
         Physics2D::Infinity,
         "Near",
         2.5f}, // the length of direction does not matter
        {{0.0f, 0.0f}, {1.0f, 0.0f}, 2.4f, "none", 0.0f},
        {{4.0f, 0.0f}, {1.0f, 0.0f}, Physics2D::Infinity, "Far", 1.5f},
        {{3.0f, 0.0f}, {1.0f, 0.0f}, Physics2D::Infinity, "Near", 0.0f}, // starts inside
        {{0.0f, 0.0f}, {-1.0f, 0.0f}, Physics2D::Infinity, "none", 0.0f},
        {{3.0f, -5.0f}, {0.0f, 1.0f}, Physics2D::Infinity, "Near", 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.expected << " from " << c.origin.x << "," << c.origin.y);
        const engine::RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, "Block");
        EXPECT_EQ(hit ? hit.GetSceneObject()->GetName() : "none", c.expected);
        if (hit) {
            EXPECT_NEAR(hit.distance, c.hitDistance, 1e-5f);
        }
    }
    EXPECT_FALSE(Physics2D::Raycast({0.0f, 0.0f}, {1.0f, 0.0f}, Physics2D::Infinity, "NoSuchLayer"));
}
