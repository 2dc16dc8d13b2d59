// The sound volume's steps, in per cent of the output: what the window's settings and the page's control
// offer (web/web_volume_steps.cpp hands them to the page).
#pragma once

namespace krast {

constexpr int kVolumeSteps[] = {25, 50, 75, 100};
constexpr int kDefaultVolume = 100;

}  // namespace krast
