// The engine demo (start scene until the game's own scenes arrive): a panel that pops in, a
// button that counts taps, French and German rich text, a waving line and particle bursts.
#pragma once
#include "engine/Node.h"

namespace eng {
class Text;
class ParticleSystem;
class LineRenderer;
}  // namespace eng

namespace wv {

// Behaviour of the demo; the view is built by BuildDemoScene.
class DemoController : public eng::Cloneable<DemoController> {
public:
    eng::Handle<eng::Node> panel, button;
    eng::Handle<eng::Text> label, counter;
    eng::Handle<eng::ParticleSystem> tapBurst;
    eng::Handle<eng::LineRenderer> wave;

    int taps() const { return taps_; }
    void OnTap();

    std::string TypeName() const override { return "DemoController"; }
    void DumpInfo(nlohmann::json& out) const override;

protected:
    void Start() override;
    void Update() override;

private:
    int taps_ = 0;
};

void BuildDemoScene();

}  // namespace wv
