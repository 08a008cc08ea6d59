// wordvesko-physic: the physics toy run headless. A body starts at the origin, steers toward the
// target and is pushed along its up direction; the path is printed once a second.
#include <cstdio>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "tools/physic/TestPhysic.h"

// Options are read first, then the scene is built, given to the engine and stepped one frame at a
// time, so that the distance can be sampled after every step. Returns 2 on a bad command line and
// 0 otherwise.
int main(int argc, char** argv) {
    int frames = 600;
    float tx = 3.f, ty = 2.f, speed = 3.f;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each option takes a value, so one standing last matches no branch below and ends in the
        // usage message. The ++i in a matching branch steps over the value.
        bool ok = i + 1 < argc;
        if (ok && a == "--frames") ok = std::sscanf(argv[++i], "%d", &frames) == 1 && frames > 0;
        else if (ok && a == "--target") ok = std::sscanf(argv[++i], "%f,%f", &tx, &ty) == 2;
        else if (ok && a == "--speed") ok = std::sscanf(argv[++i], "%f", &speed) == 1;
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "usage: wordvesko-physic [--frames N] [--target X,Y] [--speed S]\n");
            return 2;
        }
    }
    eng::Log::SetMinLevel(eng::LogLevel::Warning);
    auto root = eng::Node::CreateDetached("TestPhysic");
    root->AddComponent<PhysicsWorld2D>();
    eng::Node* target = eng::Node::Create("Target", root.get());
    target->SetPosition({tx, ty, 0});
    eng::Node* body = eng::Node::Create("Body", root.get());
    auto* rb = body->AddComponent<Rigidbody2D>();
    auto* toy = body->AddComponent<TestPhysic>();
    toy->trans1 = target->handle();
    toy->myBody = eng::HandleOf(rb);
    toy->speed = speed;
    // The root is given up to the engine here; from now on the loop reaches the scene through
    // body.
    eng::Engine::Instance().AddRoot(std::move(root));

    float closest = 1e9f;
    for (int f = 1; f <= frames; ++f) {
        eng::Engine::Instance().StepFrames(1);
        eng::Vec2 p = body->position().xy();
        float d = eng::Vec2::Distance(p, {tx, ty});
        closest = std::min(closest, d);
        // One line every 60 frames plus one for the last: --frames 90 prints at t= 1.00 and t=
        // 1.50, counting 60 frames as a second.
        if (f % 60 == 0 || f == frames)
            std::printf("t=%5.2f s  position (%6.3f, %6.3f)  heading %7.2f deg  distance %6.3f\n", f / 60.0, p.x, p.y,
                        body->rotation(), d);
    }
    std::printf("closest approach %.3f\n", closest);
    return 0;
}
