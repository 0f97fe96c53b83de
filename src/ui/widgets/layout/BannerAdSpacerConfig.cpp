/*
 * Keeps a single banner height, which spacers poll, so a new value needs no notification.
 */
#include "ui/widgets/layout/BannerAdSpacerConfig.h"

#include "core/ProcessState.h"

namespace qm {
namespace {

ProcessState<float> bannerHeight;

}  // namespace

float BannerAdSpacerConfig::BottomOffsetPixels() {
    return *bannerHeight;
}

void BannerAdSpacerConfig::SetBannerHeight(float height) {
    *bannerHeight = height;
}

}  // namespace qm
