// The examples gallery, drawn with whole-number coordinates so that every
// drawn length is exact and the windows confirm it unchanged. Every driving
// crank turns at 1 rad per time unit, so one tick is one degree and 360 ticks
// are one revolution.
#include "example_mechanisms.h"

#include "mechanism_builder.h"

namespace tavolin::testing {

CrankRockerBars DrawCrankRocker(MechanismBuilder& b) {
    const int o2 = b.AddFixedPoint(50, 30);
    const int a = b.AddPoint(62, 46);
    const int crank = b.AddBar(o2, a);
    const int bp = b.AddPoint(110, 82);
    const int coupler = b.AddBar(a, bp);
    const int o4 = b.AddFixedPoint(110, 30);
    const int rocker = b.AddBar(bp, o4);
    return {crank, coupler, rocker};
}

namespace {

void CrankRocker(Mechanism& m) {
    MechanismBuilder b(m);
    const auto [crank, coupler, rocker] = DrawCrankRocker(b);
    b.MakeDriverBar(crank, 1, 0);
    b.ConfirmBar(coupler);
    b.ConfirmBar(rocker);
    b.SetRemark("曲柄摇杆机构：机架60，曲柄20，连杆60，摇杆52。最短杆为曲柄且满足杆长条件"
                "（20＋60＜60＋52），曲柄整周转动，摇杆往复摆动。");
}

// Ground 20 (the shortest link), cranks 40 and 64, coupler 68: both side links
// turn fully, the driven one at a varying speed.
void DoubleCrank(Mechanism& m) {
    MechanismBuilder b(m);
    const int o2 = b.AddFixedPoint(70, 40);
    const int a = b.AddPoint(94, 72);
    const int crank = b.AddBar(o2, a);
    const int bp = b.AddPoint(154, 40);
    const int coupler = b.AddBar(a, bp);
    const int o4 = b.AddFixedPoint(90, 40);
    const int follower = b.AddBar(o4, bp);
    b.MakeDriverBar(crank, 1, 0);
    b.ConfirmBar(coupler);
    b.ConfirmBar(follower);
    b.SetRemark("双曲柄机构：机架20为最短杆，两连架杆40与64都能整周转动。主动曲柄匀速转动时，"
                "从动曲柄作变速转动。");
}

// Crank 20 about a pivot 10 above the track, connecting rod 50.
void OffsetSliderCrank(Mechanism& m) {
    MechanismBuilder b(m);
    const int track = b.AddTrack(10, 20, 170, 20);
    const int slider = b.AddSlider(track, 100, 20);
    const int o = b.AddFixedPoint(60, 30);
    const int a = b.AddPoint(60, 50);
    const int crank = b.AddBar(o, a);
    const int rod = b.AddBar(a, m.Sliders[slider].Point);
    b.ConfirmTrack(track);
    b.MakeDriverBar(crank, 1, 0);
    b.ConfirmBar(rod);
    b.ConfirmSlider(slider);
    b.SetRemark("偏置曲柄滑块机构：曲柄20，连杆50，偏距10。滑块往返行程的时间不相等，"
                "机构有急回特性。");
}

// Crank 30 about a pivot 40 above the guide's pivot: the block on the crank pin
// slides along the guide bar, which swings; the return stroke is quicker.
void QuickReturn(Mechanism& m) {
    MechanismBuilder b(m);
    const int o4 = b.AddFixedPoint(90, 10);
    const int c = b.AddPoint(138, 74);
    const int guide = b.AddBar(o4, c);
    const int slider = b.AddSlider(guide, 120, 50);
    const int o2 = b.AddFixedPoint(90, 50);
    const int crank = b.AddBar(o2, m.Sliders[slider].Point);
    b.MakeDriverBar(crank, 1, 0);
    b.ConfirmBar(guide);
    b.SetRemark("摆动导杆机构：曲柄30，机架40，导杆80。曲柄上的滑块沿导杆滑动，带动导杆往复摆动，"
                "工作行程慢、回程快，这就是急回运动。");
}

// The yoke is a block on a horizontal track with an extension bar at right
// angles; the block on the crank pin slides along that bar.
void ScotchYoke(Mechanism& m) {
    MechanismBuilder b(m);
    const int track = b.AddTrack(20, 30, 160, 30);
    const int yoke = b.AddSliderWithExtension(track, 100, 30, 100.0, 80.0);
    const int o = b.AddFixedPoint(80, 55);
    const int pin = b.AddSlider(b.ExtensionBar(yoke), 100, 55);
    const int crank = b.AddBar(o, m.Sliders[pin].Point);
    b.ConfirmTrack(track);
    b.MakeDriverBar(crank, 1, 0);
    b.ConfirmSlider(yoke);
    b.SetRemark("正弦机构（苏格兰轭）：曲柄20匀速转动，曲柄销上的滑块在轭的外伸杆上滑动，"
                "轭沿水平滑道移动，其位移与曲柄转角的余弦成正比。");
}

// The crank-rocker above with a point in the middle of its coupler driving a
// second dyad: link 70 to a rocker 70 about a third pivot.
void SixBar(Mechanism& m) {
    MechanismBuilder b(m);
    const auto [crank, coupler, rocker] = DrawCrankRocker(b);
    const int p = b.AddArbPointAlong(coupler, 30);
    const int e = b.AddPoint(156, 64);
    const int link = b.AddBar(p, e);
    const int o6 = b.AddFixedPoint(114, 8);
    const int rocker2 = b.AddBar(e, o6);
    b.MakeDriverBar(crank, 1, 0);
    for (int bar : {coupler, rocker, link, rocker2}) b.ConfirmBar(bar);
    b.SetRemark("六杆机构：在曲柄摇杆机构连杆的中点上接一个二级杆组（杆70、摇杆70），"
                "连杆点的轨迹带动第二个摇杆摆动。");
}

// A crank 20 with an arm 20 welded on at right angles at its pin: the arm's
// end turns on a circle of radius 28.28 and drives a coupler 61 and a rocker
// 59.
void BentCrank(Mechanism& m) {
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(60, 40);
    const int a = b.AddPoint(72, 56);
    const int crank = b.AddBar(o, a);
    const int p = b.AddPoint(56, 68);
    const int arm = b.AddBar(a, p);
    const int e = b.AddPoint(116, 79);
    const int coupler = b.AddBar(p, e);
    const int o4 = b.AddFixedPoint(116, 20);
    const int rocker = b.AddBar(e, o4);
    b.FixBars(crank, arm);
    b.MakeDriverBar(crank, 1, 0);
    for (int bar : {arm, coupler, rocker}) b.ConfirmBar(bar);
    b.SetRemark("弯杆机构：曲柄20与臂杆20在曲柄销处成直角固连，构成一根弯杆，"
                "臂端绕机架铰链作整周转动，通过连杆61带动摇杆59摆动。");
}

// Three gears on fixed centres: radii 20, 30, 15, each drawn touching the
// previous one, so they mesh as they are drawn.
void GearTrain(Mechanism& m) {
    MechanismBuilder b(m);
    const int g1 = b.AddGear(b.AddFixedPoint(40, 50), 20);
    const int g2 = b.AddGear(b.AddFixedPoint(90, 50), 30);
    const int g3 = b.AddGear(b.AddFixedPoint(126, 23), 15);
    b.MakeDriverGear(g1, 1, 0);
    b.ConfirmGear(g2);
    b.ConfirmGear(g3);
    b.SetRemark("定轴轮系：三个外啮合齿轮，直径40、60、30，中心固定。主动轮转速为1时，"
                "中间轮转速为－2/3，末轮转速为4/3，中间轮只改变转向，不改变传动比。");
}

// Sun 20 held still, planet 10 on a driven carrier 30, ring 40 about the
// sun's centre meshing with the planet inside.
void Planetary(Mechanism& m) {
    MechanismBuilder b(m);
    const int o = b.AddFixedPoint(90, 50);
    const int sun = b.AddGear(o, 20);
    const int p = b.AddPoint(120, 50);
    const int carrier = b.AddBar(o, p);
    const int planet = b.AddGear(p, 10);
    const int ring = b.AddGear(o, 40);
    b.MakeDriverBar(carrier, 1, 0);
    b.MakeDriverGear(sun, 0, 0);
    b.ConfirmGear(planet);
    b.ConfirmGear(ring);
    b.SetRemark("行星轮系：太阳轮直径40固定不动（主动件，角速度0），系杆30为主动件，"
                "行星轮直径20与太阳轮外啮合、与直径80的内齿圈内啮合。系杆转速为1时，"
                "行星轮转速为3，内齿圈转速为1.5。");
}

// A driving block on a track pushes a rod 50 that turns a crank 20; beyond
// the rod and crank in line the mechanism cannot be assembled, and in the
// reciprocating mode the block runs back.
void SliderDriven(Mechanism& m) {
    MechanismBuilder b(m);
    const int track = b.AddTrack(10, 20, 170, 20);
    const int slider = b.AddSlider(track, 80, 20);
    const int o = b.AddFixedPoint(90, 60);
    const int a = b.AddPoint(110, 60);
    const int crank = b.AddBar(o, a);
    const int rod = b.AddBar(a, m.Sliders[slider].Point);
    b.ConfirmTrack(track);
    b.MakeDriverSlider(slider, 100, 0);
    b.ConfirmBar(crank);
    b.ConfirmBar(rod);
    b.SetRemark("滑块驱动的曲柄滑块机构：滑块为主动件，经连杆50推动曲柄20转动。"
                "连杆与曲柄共线时机构不能再装配，请打开往返模式，滑块到达极限位置后自动返回。");
}

// A press: crank 30 about a pivot on the line of the track, connecting rod 50
// to the ram. Crank 2 kg, rod 3 kg, ram 10 kg under gravity; while the crank
// passes from 200° to 340° the ram moves out and meets a working resistance
// of 1000 N. Lengths in mm, time in s.
void PressSliderCrank(Mechanism& m) {
    MechanismBuilder b(m);
    const int track = b.AddTrack(10, 40, 190, 40);
    const int ram = b.AddSlider(track, 80, 40);
    const int o = b.AddFixedPoint(40, 40);
    const int a = b.AddPoint(40, 70);
    const int crank = b.AddBar(o, a);
    const int rod = b.AddBar(a, m.Sliders[ram].Point);
    b.ConfirmTrack(track);
    b.MakeDriverBar(crank, 1, 0);
    b.ConfirmBar(rod);
    b.ConfirmSlider(ram);
    Dynamics& d = m.Dyn;
    d.Length = LengthUnit::Millimetre;
    d.Gravity = true;
    d.BarMasses.push_back({static_cast<Ref>(crank), 2});
    d.BarMasses.push_back({static_cast<Ref>(rod), 3});
    d.SliderMasses.push_back({static_cast<Ref>(ram), 10});
    LoadRec work;
    work.Kind = LoadKind::Resistance;
    work.Slider = static_cast<Ref>(ram);
    work.Value = 1000;
    work.Ranged = true;
    work.From = 200;
    work.To = 340;
    d.Loads.push_back(work);
    b.SetRemark("曲柄压力机：曲柄30，连杆50，滑块（冲头）沿水平滑道移动。曲柄2千克、连杆3千克、"
                "冲头10千克，计重力；曲柄转角从200°到340°为工作行程，冲头受1000牛的工作阻力。"
                "长度单位为毫米，时间单位为秒。");
}

// The crank-rocker with masses under gravity, lengths in cm: crank 1 kg,
// coupler 3 kg with its centre 25 along and 5 above its line, rocker 2 kg.
void FourBarUnderGravity(Mechanism& m) {
    MechanismBuilder b(m);
    const auto [crank, coupler, rocker] = DrawCrankRocker(b);
    b.MakeDriverBar(crank, 1, 0);
    b.ConfirmBar(coupler);
    b.ConfirmBar(rocker);
    Dynamics& d = m.Dyn;
    d.Length = LengthUnit::Centimetre;
    d.Gravity = true;
    d.BarMasses.push_back({static_cast<Ref>(crank), 1});
    d.BarMasses.push_back({static_cast<Ref>(coupler), 3, true, 25, 5, false, 0});
    d.BarMasses.push_back({static_cast<Ref>(rocker), 2});
    b.SetRemark("重力作用下的曲柄摇杆机构：机架60，曲柄20，连杆60，摇杆52，长度单位为厘米。"
                "曲柄1千克，连杆3千克（质心在距第一端25、偏上5处），摇杆2千克，计重力。");
}

}  // namespace

const std::vector<ExampleMechanism>& ClassicExamples() {
    static const std::vector<ExampleMechanism> examples = {
        {"crank_rocker.KMA", CrankRocker, false},
        {"double_crank.KMA", DoubleCrank, false},
        {"offset_slider_crank.KMA", OffsetSliderCrank, false},
        {"quick_return.KMA", QuickReturn, false},
        {"scotch_yoke.KMA", ScotchYoke, false},
        {"six_bar.KMA", SixBar, false},
        {"bent_crank.KMA", BentCrank, false},
        {"gear_train.KMA", GearTrain, false},
        {"planetary.KMA", Planetary, false},
        {"slider_driven.KMA", SliderDriven, true},
        {"press_slider_crank.KMA", PressSliderCrank, false},
        {"four_bar_gravity.KMA", FourBarUnderGravity, false},
    };
    return examples;
}

}  // namespace tavolin::testing
