// A timeline of tweens, intervals and callbacks; itself a tween, so it loops and nests.
#pragma once
#include <memory>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace eng {

class SequenceCore : public TweenCore {
public:
    struct Entry {
        double at;
        std::shared_ptr<TweenCore> tween;
    };

    // `tween` starts at `at` seconds into the sequence; false when it can't be added.
    bool Insert(double at, std::shared_ptr<TweenCore> tween);
    void Append(std::shared_ptr<TweenCore> tween) { Insert(duration, std::move(tween)); }
    void Join(std::shared_ptr<TweenCore> tween) { Insert(lastStart_, std::move(tween)); }
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);
    void InsertCallback(double at, Callback fn);

    const std::vector<Entry>& Entries() const { return entries_; }
    void Rewind() override;

protected:
    void Apply(float eased, int loop) override;
    void ResetState() override;

private:
    void Step(double t);
    std::vector<Entry> entries_;
    double lastStart_ = 0;
    double lastTime_ = 0;
    int lastLoop_ = -1;
};

}  // namespace eng
