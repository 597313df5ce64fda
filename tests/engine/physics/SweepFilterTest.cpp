// The sweep filter's box test: a sphere swept along a body's velocity may reach a box exactly when its
// path meets the box grown by the radius in the box's own frame, turned or not.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <string>

#include "engine/physics/detail/SweepFilter.h"

using engine::detail::SweepFilter;

TEST(SweepFilter, SphereReachesABoxOnlyAlongAPathThatMeetsIt) {
    constexpr btScalar kRadius = 0.1f, kDt = 0.5f;
    btSphereShape sphere(kRadius);
    btRigidBody body(1, nullptr, &sphere);
    btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));  // a unit cube about its centre
    btCollisionObject box;
    box.setCollisionShape(&boxShape);
    struct Case {
        const char* name;
        float turn;  // of the box about z, degrees
        btVector3 from, motion;  // of the sphere's centre over the step
        bool reaches;
    };
    for (const Case c : {
             Case{"sliding along just above the top", 0, {0, 0.62f, 0}, {1, 0, 0}, false},
             Case{"coming down onto the top", 0, {0, 0.7f, 0}, {0, -0.2f, 0}, true},
             Case{"leaving the top", 0, {0, 0.7f, 0}, {0, 0.5f, 0}, false},
             Case{"passing beside", 0, {2, 0, 0}, {0, 0, 1}, false},
             Case{"through it within one step", 0, {-2, 0, 0}, {4, 0, 0}, true},
             Case{"touching at the end of the step", 0, {-1, 0, 0}, {0.4f, 0, 0}, true},
             Case{"starting inside", 0, {0.2f, 0.2f, 0}, {0, 0, 1}, true},
             Case{"past a turned box's side, inside its bounds", 45, {0.65f, 0.65f, 0}, {0, 0, 1}, false},
             Case{"into a turned box's side", 45, {0.65f, 0.65f, 0}, {-0.3f, -0.3f, 0}, true},
         }) {
        SCOPED_TRACE(c.name);
        btTransform place = btTransform::getIdentity();
        place.setRotation(btQuaternion(btVector3(0, 0, 1), btRadians(c.turn)));
        box.setWorldTransform(place);
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), c.from));
        body.setLinearVelocity(c.motion / kDt);
        EXPECT_EQ(SweepFilter::SphereMayReachBox(body, kRadius, kDt, box), c.reaches);
    }
}
