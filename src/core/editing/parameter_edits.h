// What the element parameter windows write into the tables when they are
// confirmed: bars, sliders, tracks, fixed points, arbitrary points and gears.
//
// Each window has two entry points here. The value form (ConfirmOrdinaryBar,
// ConfirmDrivingBar, ...) writes numbers already read; the field form
// (ConfirmBarFields, ...) takes the texts of the window's boxes, refuses
// missing or unreadable input before anything is written, and reports what the
// window must say. Windows use the field form, test builders the value form.
#pragma once

#include <string>

#include "core/model/mechanism.h"

namespace tavolin {

enum class EditResult {
    Done,            // written; the window closes
    MissingInput,    // a box that must be filled is empty or holds no number
    Unreasonable,    // the values cannot be used (arbitrary point, gear re-mesh)
    DriverListFull,  // the element would be a 101st driver of its kind
};

// A text box's content as a number: true when the whole text (blanks around it
// allowed) is one finite number. Empty text, "-", "1.2.3" or "3-" are not.
bool ReadNumberField(const std::string& text, double& value);

// ---- Bar window ----

// Ordinary bar: the length is known, the motion is not; not a driver.
void ConfirmOrdinaryBar(Mechanism& m, int bar, double length);
// Driving bar: length, angular velocity and acceleration, every flag known,
// appended once to DriverBars. False, nothing written, when the bar is not yet
// a driver and the list is full.
bool ConfirmDrivingBar(Mechanism& m, int bar, double length, double omega, double alpha);
// Driving mode needs all three boxes, ordinary mode only the length.
EditResult ConfirmBarFields(Mechanism& m, int bar, bool driving, const std::string& length,
                            const std::string& omega, const std::string& alpha);

// ---- Slider window ----

// Only a slider on a fixed track can be made a driver.
bool SliderCanDrive(const Mechanism& m, int slider);
// The slider's extension length; the extension bar (when the window was opened
// from it, else 0) takes it as its Length and is confirmed.
void ConfirmSliderExtension(Mechanism& m, int slider, int extensionBar, double extLength);
// Driving slider: Position becomes the unsigned distance of its pin from its
// guide's EndA (kept when it has no guide); appended once to DriverSliders.
// False, nothing written, when the list is full.
bool ConfirmDrivingSlider(Mechanism& m, int slider, double velocity, double accel);
// Not driving: removed from DriverSliders; Position and motion stay.
void ConfirmOrdinarySlider(Mechanism& m, int slider);
// `showsExtension`: the extension box is on the window (the slider has an
// extension bar). The extension length is stored before the motion boxes are
// checked, so a refusal for an empty velocity keeps it.
EditResult ConfirmSliderFields(Mechanism& m, int slider, int extensionBar, bool showsExtension,
                               bool driving, const std::string& extLength,
                               const std::string& velocity, const std::string& accel);

// ---- Track window ----

// Places the track from end A (x, y), its inclination in degrees and its
// length; both ends and the track become fixed and fully known.
void ConfirmTrack(Mechanism& m, int track, double x, double y, double degrees, double length);
EditResult ConfirmTrackFields(Mechanism& m, int track, const std::string& x,
                              const std::string& y, const std::string& degrees,
                              const std::string& length);

// ---- Point windows ----

// A fixed point moved to (x, y) and known. Nothing attached to it moves.
void ConfirmFixedPoint(Mechanism& m, int point, double x, double y);
EditResult ConfirmFixedPointFields(Mechanism& m, int point, const std::string& x,
                                   const std::string& y);

// An arbitrary point put at `distance` from its bar's EndA, interpolating the
// ends by the bar's stored Length. Unreasonable unless 0 < distance <= Length.
EditResult ConfirmArbPoint(Mechanism& m, int arbRecord, double distance);
// Empty text is MissingInput; text that is no number is Unreasonable.
EditResult ConfirmArbPointFields(Mechanism& m, int arbRecord, const std::string& distance);

// ---- Gear window ----

struct GearEdit {
    bool Driving = false;
    double Diameter = 0;
    double Omega = 0;  // absolute, or relative to RefBar
    double Alpha = 0;
    int RefBar = 0;    // driving relative to this bar; 0 = the ground
};

// Keeps every mesh of gear g at its centre distance after a change of g's
// radius. For each mesh in table order: an unconfirmed partner takes the
// radius that fits the present centre distance; with a confirmed partner g's
// centre moves along the line of centres when no bar carries both, the bar
// joining the two centres takes the distance, or the centres slide along the
// bar that carries both, keeping their order. False when a mesh cannot be
// kept; the walk stops there and earlier changes stay (see ConfirmGear).
bool RemeshGear(Mechanism& m, int g);

// Writes the gear, makes it a driver or not, and re-meshes it. The edit is
// all or nothing: when the re-mesh fails (Unreasonable) or the driver list is
// full, every table the edit touched is as it was before.
EditResult ConfirmGear(Mechanism& m, int gear, const GearEdit& edit);
// Driving mode needs all three boxes, ordinary mode only the diameter.
EditResult ConfirmGearFields(Mechanism& m, int gear, bool driving, int refBar,
                             const std::string& diameter, const std::string& omega,
                             const std::string& alpha);

}  // namespace tavolin
