// The second analytics service. Not used on this platform: every operation returns at once.
#pragma once
#include <string>

#include "engine/Node.h"
#include "foundation/ConfigController.h"

struct AdImpressionInfo;
enum class AdsFormat;

class AppMetricaController : public eng::Component {
public:
    static AppMetricaController* Instance() { return instance_; }
    std::string TypeName() const override { return "AppMetricaController"; }

    // The service's application key: a setting, empty by default, read by nothing.
    std::string API_KEY;

    void Init() {}
    void SendRevenueIAP(const std::string& /*product*/) {}
    void SendAdRevenue(const AdImpressionInfo*, AdsFormat) {}
    bool IsFirstLaunch() const { return ConfigController::instance && ConfigController::instance->IsNewUser; }

protected:
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline AppMetricaController* instance_ = nullptr;
};
