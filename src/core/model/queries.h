// Shared queries over the element tables, whole-record writers, and deletion of
// elements with the renumbering of every reference, which keeps each table
// free of holes (records 1..count always in use).
//
// Element numbers are 1-based. A lookup returns -1 when it finds nothing.
#pragma once

#include <string>

#include "core/model/mechanism.h"

namespace tavolin {

// ---- Queries ----

double BarX1(const Mechanism& m, int bar);  // x of EndA
double BarX2(const Mechanism& m, int bar);  // x of EndB
double BarY1(const Mechanism& m, int bar);  // y of EndA
double BarY2(const Mechanism& m, int bar);  // y of EndB

// Distance between the bar's EndA and EndB.
double BarLength(const Mechanism& m, int bar);

bool IsDriverBar(const Mechanism& m, int bar);
bool IsDriverSlider(const Mechanism& m, int slider);
bool IsDriverGear(const Mechanism& m, int gear);

// First slider whose Point is the point.
int FindSliderAtPoint(const Mechanism& m, int point);
// First ArbPoints record whose Point is the point.
int FindArbPoint(const Mechanism& m, int point);
// First gear whose Center is the point.
int FindGearAtPoint(const Mechanism& m, int point);

// The point is EndA or EndB of the bar, or an ArbPoints record (point, bar)
// exists. A point that merely lies on the bar's line does not count.
bool PointOnBar(const Mechanism& m, int point, int bar);

// The first bar whose ends are {a, b} in either order, else -1.
int FindBarByEnds(const Mechanism& m, int a, int b);

// -1 when p1 == p2; else the first bar carrying both points, else -1.
int FindBarThroughPoints(const Mechanism& m, int p1, int p2);

// First point (index order) that is Known and lies on the bar.
int FindKnownPointOnBar(const Mechanism& m, int bar);

// First bar carrying both gears' centres.
int FindBarThroughGears(const Mechanism& m, int g1, int g2);

// Distance between the two gears' centres.
double GearCentreDistance(const Mechanism& m, int g1, int g2);

// The first of bar1's EndA, EndB that lies on bar2, then of bar2's EndA, EndB
// that lies on bar1; else -1.
int CommonPointOfBars(const Mechanism& m, int bar1, int bar2);

// The index of the n-th BarFixes record (index order) at the point; when there
// are fewer than n, the number of such records (n = 0 yields the count).
int FindFixAtPoint(const Mechanism& m, int point, int n);

// The bar is BarA or BarB of some BarFixes record.
bool BarInFix(const Mechanism& m, int bar);

// A GearFixes record with this gear and this bar exists.
bool GearBarFixed(const Mechanism& m, int gear, int bar);

// kind != 0: the element is the Bar of some GearFixes record;
// kind == 0: it is the Gear of some.
bool InGearBarFix(const Mechanism& m, int element, int kind);

// Signed angle at p2 from the direction of p1 to that of p3, within (-pi, pi]:
// positive counter-clockwise. 0 when two of the indices are equal.
double JointAngle(const Mechanism& m, int p1, int p2, int p3);

// Reads (mode 0) or sets (mode != 0) the position of a point along a bar.
// Read: 0 at EndA, Length at EndB, else the point's ArbPoints Distance (and that
// record gets Confirmed). Set: moves a carried point onto the bar at `distance`
// from EndA and stores it; -1 when the bar is shorter than `distance` or the
// point is one of its ends. -1 when the point is not on the bar.
double ArbPointDistance(Mechanism& m, int point, int bar, double distance, int mode);

// ---- Record writers ----
// Each writes record `index` of its table, every field it names; the other
// fields keep what the slot holds. `index` may be a record in use or count + 1,
// which appends: that slot is cleared first so no earlier record survives in
// the fields the writer does not set. Returns false, writing nothing, for any
// other index (also when the table is full).

bool SetPoint(Mechanism& m, int index, const std::string& name, int id, double x, double y,
              double vx, double vy, double ax, double ay, bool known, bool joint, bool fixed);

bool SetArbPoint(Mechanism& m, int index, int point, int bar, double distance, int refpoint);

bool SetBar(Mechanism& m, int index, const std::string& name, int id, int endA, int endB,
            double length, double angle, double omega, double alpha, bool lengthKnown,
            bool omegaKnown, bool angleKnown, bool alphaKnown, bool solved, bool guideLocked,
            bool confirmed, bool isTrack, bool isExtension);

bool SetSlider(Mechanism& m, int index, const std::string& name, int id, int extpoint, int point,
               double position, double velocity, double accel, double extlength,
               bool extlengthknown, int guide, const std::string& guidename, bool hasextension,
               bool known, bool confirmed);

// Also sets Id to index.
bool SetGear(Mechanism& m, int index, int center, double spare1, double spare2, double radius,
             double omega, double alpha, bool omegaknown, bool alphaknown, bool solved);

bool SetGearMesh(Mechanism& m, int index, int gearA, int gearB, bool external);

// Appends ArbPoints record (point, bar, distance from the bar's EndA to the
// point, RefPoint = EndA). Returns the new record's number, -1 when full.
int AddArbPoint(Mechanism& m, int bar, int point);

// ---- Deletion and list maintenance ----

constexpr int kDriverBar = 1;
constexpr int kDriverSlider = 2;
constexpr int kDriverGear = 3;

// kind 1 DriverBars, 2 DriverSliders, 3 DriverGears: the first entry equal to
// the element is replaced by the list's last entry; nothing when absent.
void RemoveDriver(Mechanism& m, int element, int kind);

// Removes every BarFixes record whose BarA or BarB is the bar.
void RemoveBarFixes(Mechanism& m, int bar);

// kind != 0: removes every GearFixes record whose Bar is the element;
// kind == 0: whose Gear is it.
void RemoveGearBarFixes(Mechanism& m, int element, int kind);

// Removes one ArbPoints record.
void DeleteArbRecord(Mechanism& m, int index);

// Deletes a point and renumbers every point reference. A point a bar still
// ends at is kept (a fixed one becomes a moving joint); returns whether the
// point was deleted.
bool DeletePoint(Mechanism& m, int point);

// Deletes a bar and renumbers every bar reference; its fixes and driver entry
// go with it, carried points lose their bar, sliders on it lose their guide, a
// gear driven relative to it loses that relation. The end points stay.
void DeleteBar(Mechanism& m, int bar);

// Deletes a slider with its extension bar and its pin point (the pin stays
// when another bar ends there).
void DeleteSlider(Mechanism& m, int slider);

// Deletes a gear with its gear-bar fixes and its meshes. Its centre stays.
void DeleteGear(Mechanism& m, int gear);

// Whether a drag keeps the bar's length (Mechanism::LockedBars).
bool IsBarLocked(const Mechanism& m, int bar);
// Locks the bar's length or frees it; the list stays ascending.
void SetBarLocked(Mechanism& m, int bar, bool locked);

// Removes ArbPoints records without a bar and every point nothing uses (fixed
// points are never purged).
void PurgeOrphans(Mechanism& m);

}  // namespace tavolin
