// Seam until the loading scene lands: its start-up steps on the wallet and the A/B group.
#pragma once

class ConfigController;

class LoadingStartup {
public:
    // A first start records the balance as the lifetime coins ("max_coins").
    static void InitWallet();
    // A/B testing is off at every start.
    static void CheckEnableABTest(ConfigController& config);
    // New players draw a group (others keep the realtime database's); with testing off every
    // player then settles on none.
    static void CheckInitGroup(ConfigController& config, bool isNewUser);
};
