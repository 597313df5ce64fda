#pragma once
// Whether a collider that touches a zone belongs to the player's character: the collider itself or its
// rigid body carries the tag "Player".
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

inline bool IsPlayerBody(const engine::Collider* collider) {
    if (!collider) return false;
    if (collider->CompareTag("Player")) return true;
    const engine::Rigidbody* body = collider->attachedRigidbody();
    return body && body->CompareTag("Player");
}
