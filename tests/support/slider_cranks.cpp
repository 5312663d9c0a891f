/*
 * Adds the track, block, crank and rod through the builder, then settles them, with the driver's
 * speed and acceleration going to either the block or the crank.
 */
#include "slider_cranks.h"

#include "mechanism_builder.h"

namespace tavolin::testing {

void BuildSliderCrank(SliderCrank& sc, const SliderCrankLayout& l) {
    MechanismBuilder b(sc.m);
    sc.track = b.AddTrack(10, 20, 170, 20);
    sc.slider = b.AddSlider(sc.track, l.BlockX, 20);
    sc.o = b.AddFixedPoint(l.Ox, l.Oy);
    sc.a = b.AddPoint(l.Ax, l.Ay);
    sc.crank = b.AddBar(sc.o, sc.a);
    // The rod ends on the slider's own point, so the slider must be added first.
    sc.b = sc.m.Sliders[sc.slider].Point;
    sc.rod = b.AddBar(sc.a, sc.b);
    b.ConfirmTrack(sc.track);
    if (l.BlockDrives) {
        sc.Ok = b.MakeDriverSlider(sc.slider, l.Speed, l.Accel);
        b.ConfirmBar(sc.crank);
        b.ConfirmBar(sc.rod);
    } else {
        b.MakeDriverBar(sc.crank, l.Speed, l.Accel);
        b.ConfirmBar(sc.rod);
        sc.Ok = b.ConfirmSlider(sc.slider);
    }
}

void BuildSliderCrank(SliderCrank& sc, double omega, double alpha) {
    // BlockDrives keeps its default, false, so both values go to the crank.
    SliderCrankLayout l;
    l.Speed = omega;
    l.Accel = alpha;
    BuildSliderCrank(sc, l);
}

}  // namespace tavolin::testing
