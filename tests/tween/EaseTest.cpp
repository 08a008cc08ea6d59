/*
 * Checks the easing functions against a table of expected values, then name lookup and keyed
 * curves. The table drives two tests: one samples each row at five times, the other compares the
 * row count with the enum and sends each name through lookup and back. Curves are built from
 * literal keys and evaluated directly, so no tween or frame stepping is involved.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/Ease.h"

using eng::Ease;

namespace {

// One row per ease. at[i] belongs to the i-th sample time, so its order must match ts in
// GoldenValues.
struct Golden {
    Ease ease;
    std::array<float, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// Worked out from the formulas with back overshoot 1.70158 (x 1.525 in-out), elastic period 0.3
// (0.45 in-out) and the 7.5625 / 2.75 bounce.
constexpr Golden kGolden[] = {
    {Ease::Linear, {0, 0.25f, 0.5f, 0.75f, 1}},
    {Ease::InSine, {0, 0.07612047f, 0.2928932f, 0.6173166f, 1}},
    {Ease::OutSine, {0, 0.3826834f, 0.7071068f, 0.9238795f, 1}},
    {Ease::InOutSine, {0, 0.1464466f, 0.5f, 0.8535534f, 1}},
    {Ease::InQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
    {Ease::OutQuad, {0, 0.4375f, 0.75f, 0.9375f, 1}},
    {Ease::InOutQuad, {0, 0.125f, 0.5f, 0.875f, 1}},
    {Ease::InCubic, {0, 0.015625f, 0.125f, 0.421875f, 1}},
    {Ease::OutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
    {Ease::InOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
    {Ease::InQuart, {0, 0.00390625f, 0.0625f, 0.3164062f, 1}},
    {Ease::OutQuart, {0, 0.6835938f, 0.9375f, 0.9960938f, 1}},
    {Ease::InOutQuart, {0, 0.03125f, 0.5f, 0.96875f, 1}},
    {Ease::InQuint, {0, 0.0009765625f, 0.03125f, 0.2373047f, 1}},
    {Ease::OutQuint, {0, 0.7626953f, 0.96875f, 0.9990234f, 1}},
    {Ease::InOutQuint, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Ease::InExpo, {0, 0.005524272f, 0.03125f, 0.1767767f, 1}},
    {Ease::OutExpo, {0, 0.8232233f, 0.96875f, 0.9944757f, 1}},
    {Ease::InOutExpo, {0, 0.015625f, 0.5f, 0.984375f, 1}},
    {Ease::InCirc, {0, 0.03175416f, 0.1339746f, 0.3385622f, 1}},
    {Ease::OutCirc, {0, 0.6614378f, 0.8660254f, 0.9682458f, 1}},
    {Ease::InOutCirc, {0, 0.0669873f, 0.5f, 0.9330127f, 1}},
    {Ease::InBack, {0, -0.06413656f, -0.0876975f, 0.1825903f, 1}},
    {Ease::OutBack, {0, 0.8174097f, 1.087697f, 1.064137f, 1}},
    {Ease::InOutBack, {0, -0.09968184f, 0.5f, 1.099682f, 1}},
    {Ease::InElastic, {0, -0.005524272f, -0.015625f, 0.08838835f, 1}},
    {Ease::OutElastic, {0, 0.9116117f, 1.015625f, 1.005524f, 1}},
    {Ease::InOutElastic, {0, 0.01196944f, 0.5f, 0.9880306f, 1}},
    {Ease::InBounce, {0, 0.02734375f, 0.234375f, 0.5273438f, 1}},
    {Ease::OutBounce, {0, 0.4726562f, 0.765625f, 0.9726562f, 1}},
    {Ease::InOutBounce, {0, 0.1171875f, 0.5f, 0.8828125f, 1}},
};

}  // namespace

TEST(Ease, GoldenValues) {
    constexpr float ts[] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const Golden& g : kGolden)
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(eng::EaseValue(g.ease, ts[i]), g.at[i], 2e-6f)
                << eng::EaseName(g.ease) << " at t=" << ts[i];
}

TEST(Ease, EveryEaseHasAGoldenRowAndARoundTripName) {
    // InOutBounce has to stay the last enumerator, because its value plus one is taken as the
    // number of eases, here 31. An ease added before it without a row makes this fail.
    EXPECT_EQ(std::size(kGolden), size_t(Ease::InOutBounce) + 1);
    for (const Golden& g : kGolden) EXPECT_EQ(eng::EaseFromName(eng::EaseName(g.ease)), g.ease);
    // An unknown name gives an empty optional rather than some default ease.
    EXPECT_FALSE(eng::EaseFromName("Ease").has_value());
}

TEST(EaseCurve, PlainKeysArePolylineAndTangentsBend) {
    // Straight pieces between (time, value) keys: 0.25 is halfway from 0 to 1, giving 0.5, and
    // 0.75 is halfway from 1 to 0.5, giving 0.75.
    eng::EaseCurve line({{0, 0}, {0.5f, 1}, {1, 0.5f}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.25f), 0.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.75f), 0.75f);
    // Times outside the keys hold the value of the nearest end key.
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(2), 0.5f);

    // Flat tangents at both ends: the Hermite smoothstep, 3u^2 - 2u^3.
    eng::EaseCurve smooth({{0, 0, 0, 0}, {1, 1, 0, 0}});
    // 3/16 - 2/64 = 0.15625, below the 0.25 of a straight line.
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
}
