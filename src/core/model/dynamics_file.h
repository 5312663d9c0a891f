// The extension sections of the mechanism file, after the driver tables where
// a reader of the layout has already stopped. Each section is a marker line
// "#EXTENSION,NAME,VERSION", records of comma-separated items, and the line
// "#END". This program reads "dynamics" version 1 (the force analysis'
// inputs) and "locks" version 1 (the bars whose length a drag keeps); a
// section of another name or a later version is kept byte for byte and
// written back after its own. Every item is ASCII.
//
//   units,LENGTH,SECONDS,GRAVITY        LENGTH mm, cm or m; GRAVITY #TRUE#/#FALSE#
//   bar,N,MASS,CENTRE,ALONG,NORMAL,INERTIAGIVEN,INERTIA
//   slider,N,MASS
//   gear,N,MASS,INERTIA
//   force,POINT,BAR,VALUE,DIRECTION,RANGED,FROM,TO     BAR 0: fixed in the frame
//   torque,bar|gear,N,VALUE,RANGED,FROM,TO
//   resistance,SLIDER,VALUE,RANGED,FROM,TO
//   mesh,N,PRESSUREANGLE
//
// The locks section holds one record per locked bar:
//   bar,N
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/mechanism.h"

namespace tavolin {

// The marker that opens a section.
constexpr std::string_view kExtensionMarker = "#EXTENSION";

// Appends the sections of m to a file's bytes: the dynamics section when the
// dynamics are not the default, the locks section when a bar is locked, then
// the kept sections. Nothing at all for a mechanism with none of them, so its
// file is the layout alone.
void AppendExtensions(const Mechanism& m, std::string& out);

struct ExtensionResult {
    bool Ok = true;
    int Line = 0;       // the file's line the error is on
    std::string Error;  // in Chinese, without the line prefix
    Dynamics Dyn;
    std::vector<Ref> Locks;  // ascending, each once
    std::string Kept;
};

// Reads the sections in `rest`, which starts on line `firstLine` of the file,
// checking every element number against the counts of the loaded tables.
ExtensionResult ReadExtensions(std::string_view rest, int firstLine, int points, int bars, int sliders,
                               int gears, int meshes);

}  // namespace tavolin
