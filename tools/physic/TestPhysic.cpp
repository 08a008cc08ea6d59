/*
 * Runs bodies in a Box2D world without gravity. Rigidbody2D creates its body through
 * PhysicsWorld2D::instance, so the world must awake first; TestPhysic::Update turns and pushes the
 * body, then LateUpdate steps the world and copies the results to the nodes.
 */
#include "tools/physic/TestPhysic.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/Math.h"
#include "engine/Time.h"
#include "foundation/PluginExtension.h"

PhysicsWorld2D* PhysicsWorld2D::instance = nullptr;

PhysicsWorld2D::PhysicsWorld2D() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::Awake() { instance = this; }

void PhysicsWorld2D::OnDestroy() {
    // A newer world may have taken over `instance`; it must stay.
    if (instance == this) instance = nullptr;
}

void PhysicsWorld2D::LateUpdate() {
    if (eng::Time::deltaTime <= 0) return;
    // 8 velocity and 3 position iterations per step.
    world_->Step(eng::Time::deltaTime, 8, 3);
    for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext())
        if (auto* rb = reinterpret_cast<Rigidbody2D*>(b->GetUserData().pointer)) rb->SyncNode();
}

void Rigidbody2D::Awake() {
    // Without a world body_ stays null, which the other methods check.
    if (!PhysicsWorld2D::instance) return;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    eng::Vec3 p = node()->position();
    def.position.Set(p.x, p.y);
    def.angle = node()->rotation() * eng::kDeg2Rad;
    def.linearDamping = linearDamping;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = PhysicsWorld2D::instance->World().CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = radius;
    body_->CreateFixture(&circle, density);
}

void Rigidbody2D::OnDestroy() {
    // The world owns its bodies, so nothing is destroyed once it is gone.
    if (body_ && PhysicsWorld2D::instance) PhysicsWorld2D::instance->World().DestroyBody(body_);
    body_ = nullptr;
}

void Rigidbody2D::SyncNode() {
    if (!body_) return;
    b2Vec2 p = body_->GetPosition();
    eng::Vec3 at = node()->position();
    // Keeps the node's own z.
    node()->SetPosition({p.x, p.y, at.z});
    node()->SetRotation(body_->GetAngle() * eng::kRad2Deg);
}

void TestPhysic::Update() {
    Rigidbody2D* rb = myBody.get();
    if (!rb || !rb->body() || !trans1) return;
    PluginExtension::LookAt2D(node(), trans1.get());
    // The turn is the transform's; the body takes it before the push, as a moved transform does.
    float angle = node()->rotation() * eng::kDeg2Rad;
    rb->body()->SetTransform(rb->body()->GetPosition(), angle);
    // Angle 0 gives (0, 1); 90 degrees gives (-1, 0).
    b2Vec2 up(-std::sin(angle), std::cos(angle));
    // `true` wakes a sleeping body.
    rb->body()->ApplyForceToCenter(eng::Time::deltaTime * speed * up, true);
}
