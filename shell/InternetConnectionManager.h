// Watches whether the internet is reachable (the engine's reachability) every 2 s of game time
// and tells subscribers when that changes. The first check reports "connected" on a device that
// starts online; one that starts offline reports nothing until it comes online.
#pragma once
#include "engine/Event.h"
#include "engine/Node.h"

class InternetConnectionManager : public eng::Component {
public:
    static inline InternetConnectionManager* Instance = nullptr;
    static inline eng::Event<bool> OnInternetConnectionChanged;
    bool previousConnectionState = false;

    static bool IsConnectedToInternet();
    void CheckInternetConnection();

    std::string TypeName() const override { return "InternetConnectionManager"; }

protected:
    void Awake() override { Instance = this; }
    void Start() override;
    void OnDestroy() override {
        if (Instance == this) Instance = nullptr;
    }
};
