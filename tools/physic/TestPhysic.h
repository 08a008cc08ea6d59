// The physics toy of the developer tools, on Box2D: a 2-D rigid body that turns toward a target
// every frame and pushes itself along its up direction. `PhysicsWorld2D` owns the Box2D world,
// steps it once a frame and moves each `Rigidbody2D`'s node to its body.
#pragma once
#include <memory>
#include <string>

#include "engine/Node.h"

class b2World;
class b2Body;

class PhysicsWorld2D : public eng::Component {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;
    static PhysicsWorld2D* instance;
    b2World& World() { return *world_; }
    std::string TypeName() const override { return "PhysicsWorld2D"; }

protected:
    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    std::unique_ptr<b2World> world_;
};

// A dynamic circle body at its node's position; the node follows the body.
class Rigidbody2D : public eng::Component {
public:
    float radius = 0.25f, density = 1.f, linearDamping = 0.5f;
    b2Body* body() const { return body_; }
    // Moves the node to the body (the world calls it after every step).
    void SyncNode();
    std::string TypeName() const override { return "Rigidbody2D"; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    b2Body* body_ = nullptr;
};

class TestPhysic : public eng::Component {
public:
    eng::Handle<eng::Node> trans1;  // the target
    eng::Handle<Rigidbody2D> myBody;
    float speed = 3.f;
    std::string TypeName() const override { return "TestPhysic"; }

protected:
    void Update() override;
};
