#pragma once
// Easing curves: progress 0..1 in, eased progress out (0 at the start, 1 at the end).
namespace eng {

enum class Easing {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack,
    InBounce, OutBounce, InOutBounce,
    OutElastic,
};

double ease(Easing e, double p);

}  // namespace eng
