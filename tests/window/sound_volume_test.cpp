// The volume in the mixer: every sample scaled on its way to the device, unchanged at 100 %.
#include <gtest/gtest.h>

#include <array>

#include "shell/window/sound/sdl_sound_output.h"

namespace krast {
namespace {

// The volume scales every sample on its way to the device; 100 % copies them unchanged.
TEST(SdlSoundVolumeTest, EverySampleIsScaledByTheVolume) {
    using Samples = std::array<int16_t, 8>;
    const Samples samples = {0, 1, -1, 400, -400, 32767, -32768, 1234};
    const struct {
        int percent;
        Samples heard;
    } cases[] = {
        {100, samples},
        {75, {0, 0, 0, 300, -300, 24575, -24576, 925}},
        {50, {0, 0, 0, 200, -200, 16383, -16384, 617}},
        {25, {0, 0, 0, 100, -100, 8191, -8192, 308}},
    };
    for (const auto& c : cases) {
        Samples out;
        out.fill(77);
        CopyAtVolume(reinterpret_cast<Uint8*>(out.data()), reinterpret_cast<const Uint8*>(samples.data()),
                     samples.size() * 2, c.percent);
        EXPECT_EQ(out, c.heard) << c.percent << " %";
    }
}

}  // namespace
}  // namespace krast
