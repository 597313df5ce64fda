#pragma once
// StartPlace: a component that waits at a place of its own in the start area. When the character has
// come back from a run, PlayerControl sends everything under GameInfo.npcs back to its place through
// this interface, so the feeding code needs no knowledge of what stands there.
class StartPlace {
public:
    virtual ~StartPlace() = default;
    virtual void ReturnToStartPlace() = 0;
};
