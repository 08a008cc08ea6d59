/*
 * Runs a make-believe ad service on its own clock: requests queue closures with a due time, and
 * Tick moves the clock on and runs those that have come due. Load state is kept per format, and
 * each queued callback looks up the format's handlers when it runs, so replaced handlers take
 * effect at once. One full-screen ad can be up at a time. It ends in Tick when its time is over,
 * or earlier through CloseShowing, and both paths meet in EndShow.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <cmath>

#include "engine/Log.h"
#include "platform/ads/AdPlaceholderView.h"

namespace plat::ads {
namespace {

std::shared_ptr<AdNetwork>& Slot() {
    static std::shared_ptr<AdNetwork> network;
    return network;
}

const char* FormatLabel(Format f) {
    switch (f) {
        case Format::Banner: return "BANNER";
        case Format::Interstitial: return "INTER";
        case Format::Rewarded: return "REWARDED";
    }
    return "";
}

}  // namespace

AdNetwork& Network() {
    if (!Slot()) Slot() = std::make_shared<SimulatedAdNetwork>();
    return *Slot();
}

// Replacing the network drops this slot's share of the old one, so a reference kept from an
// earlier Network() call may no longer be valid.
void SetNetwork(std::shared_ptr<AdNetwork> network) {
    Slot() = network ? std::move(network) : std::make_shared<SimulatedAdNetwork>();
}

SimulatedAdNetwork* Simulated() { return dynamic_cast<SimulatedAdNetwork*>(&Network()); }

SimulatedAdNetwork::SimulatedAdNetwork() : deviceId_("00000000-0000-4000-8000-5a1d0ad5e7a1") {}

SimulatedAdNetwork::~SimulatedAdNetwork() {
    // The placeholder outlives scene loads and its close button calls into this object, so it must
    // go with it.
    if (auto* v = view_.get()) v->Destroy();
}

// The due time is absolute on the network's clock. A generation of -1 means the entry cannot be
// outdated and runs in any case.
void SimulatedAdNetwork::At(float delay, std::function<void()> fn, Format f, int generation) {
    pending_.push_back({now_ + delay, std::move(fn), generation, f});
}

AdInfo SimulatedAdNetwork::Info(Format f, const std::string& placement) const {
    return {"Simulated", placement, units_[size_t(f)], FormatLabel(f), settings.revenue};
}

void SimulatedAdNetwork::Initialize(std::function<void()> onStarted) {
    // A repeated call during or after start-up does nothing, and its onStarted is not kept.
    if (initialized_ || initializing_) return;
    initializing_ = true;
    At(settings.startSeconds, [this, onStarted = std::move(onStarted)] {
        initialized_ = true;
        initializing_ = false;
        if (onStarted) onStarted();
    });
}

void SimulatedAdNetwork::SetCallbacks(Format format, AdCallbacks callbacks) {
    callbacks_[size_t(format)] = std::move(callbacks);
}

void SimulatedAdNetwork::CreateBanner(const std::string& adUnit) {
    bannerExists_ = true;
    ++bannerCreations_;
    // Clearing both flags lets Load start again even if an earlier banner was loaded or loading.
    loaded_[0] = false;
    loading_[0] = false;
    Load(Format::Banner, adUnit);
}

void SimulatedAdNetwork::ShowBanner(const std::string&) {
    // Asking before the load has finished is ignored and not remembered; the caller has to ask
    // again once it is loaded.
    if (bannerExists_ && loaded_[0]) bannerVisible_ = true;
}

void SimulatedAdNetwork::HideBanner(const std::string&) { bannerVisible_ = false; }

void SimulatedAdNetwork::DestroyBanner(const std::string&) {
    bannerExists_ = bannerVisible_ = false;
    loaded_[0] = loading_[0] = false;
    // Outdates a load still in the queue, which would otherwise mark the destroyed banner as
    // loaded.
    ++generation_[0];
}

void SimulatedAdNetwork::Load(Format format, const std::string& adUnit) {
    size_t i = size_t(format);
    // Counted before the early returns, so refused and repeated requests are included.
    ++loadRequests_[i];
    units_[i] = adUnit;
    if (!initialized_) {
        // Even a delay of 0 waits for the next Tick, so the handler never runs inside the caller's
        // own Load call.
        At(0, [this, format] {
            if (auto& cb = callbacks_[size_t(format)].loadFailed) cb({-1, "SDK not initialized"});
        });
        return;
    }
    if (loaded_[i] || loading_[i]) return;
    loading_[i] = true;
    // The queued load carries this number and runs only while it is still current. A first banner
    // load gets 1; DestroyBanner raises the counter to 2, so that load is skipped.
    int gen = ++generation_[i];
    At(settings.loadSeconds, [this, format, i] {
        loading_[i] = false;
        if (settings.fill[i]) {
            loaded_[i] = true;
            if (auto& cb = callbacks_[i].loaded) cb(Info(format, ""));
        } else if (auto& cb = callbacks_[i].loadFailed) {
            cb({204, "No Fill"});
        }
    }, format, gen);
}

bool SimulatedAdNetwork::IsReady(Format format, const std::string&) const { return loaded_[size_t(format)]; }

void SimulatedAdNetwork::Show(Format format, const std::string& adUnit, const std::string& placement) {
    size_t i = size_t(format);
    AdInfo info = Info(format, placement);
    info.adUnitIdentifier = adUnit;
    if (!loaded_[i] || showing_ >= 0 || settings.displayFails[i]) {
        // The first matching cause wins: not loaded, then another ad on screen, then the scripted
        // failure.
        AdError err = !loaded_[i]    ? AdError{-24, "Ad not ready"}
                      : showing_ >= 0 ? AdError{-23, "Another ad is showing"}
                                      : AdError{-5001, "Simulated display failure"};
        // A scripted failure uses the ad up, so a new Load is needed; without it, an ad refused
        // because another is showing stays loaded.
        if (settings.displayFails[i]) loaded_[i] = false;
        At(0, [this, i, err, info] {
            if (auto& cb = callbacks_[i].displayFailed) cb(err, info);
        });
        return;
    }
    loaded_[i] = false;
    showing_ = int(format);
    showingPlacement_ = placement;
    showEnds_ = now_ + settings.showSeconds;
    if (settings.showPlaceholder) {
        eng::Node* v = BuildAdPlaceholder(format == Format::Rewarded ? "video" : "play", [this] { CloseShowing(); });
        // Rounded up, so 2.4 seconds left reads 3 and the number does not reach 0 before the end.
        SetPlaceholderCountdown(v, int(std::ceil(settings.showSeconds)));
        view_ = eng::Handle<eng::Node>(v);
    }
    eng::Log::Info("[SimAds] show " + std::string(FormatLabel(format)) + " placement=" + placement);
    // Tick runs the queue before it checks for the end, so an ad that runs its full time reports
    // displayed before hidden, even if one long step covers both.
    At(0, [this, i, info] {
        if (auto& cb = callbacks_[i].displayed) cb(info);
        if (auto& cb = callbacks_[i].revenuePaid) cb(info);
    });
}

void SimulatedAdNetwork::CloseShowing() {
    // EndShow uses showing_ as an array index, so it must not be called with -1.
    if (showing_ >= 0) EndShow(true);
}

void SimulatedAdNetwork::EndShow(bool early) {
    size_t i = size_t(showing_);
    AdInfo info = Info(Format(showing_), showingPlacement_);
    // The show is cleared before the callbacks run, so a handler may start the next ad from inside
    // them.
    showing_ = -1;
    if (auto* v = view_.get()) v->Destroy();
    view_.reset();
    if (Format(i) == Format::Rewarded && !early && settings.rewardOutcome == RewardOutcome::Rewarded)
        if (auto& cb = callbacks_[i].rewardReceived) cb(info);
    if (auto& cb = callbacks_[i].hidden) cb(info);
}

eng::Node* SimulatedAdNetwork::Placeholder() const { return view_.get(); }

void SimulatedAdNetwork::Tick(float seconds) {
    now_ += seconds;
    // Due entries are moved out first because their callbacks may queue more, which would
    // invalidate the iteration over pending_. Anything queued that way waits for the next Tick,
    // even with a delay of 0.
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= now_ + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // The generation is checked just before each call, so a callback that destroys the banner also
    // stops a banner load later in the same batch. Entries run in the order they were queued, not
    // by due time.
    for (auto& p : due)
        if (p.generation < 0 || p.generation == generation_[size_t(p.format)]) p.fn();
    if (showing_ >= 0) {
        if (now_ + 1e-9 >= showEnds_) EndShow(false);
        else SetPlaceholderCountdown(view_.get(), int(std::ceil(showEnds_ - now_)));
    }
}

}  // namespace plat::ads
