// The mechanism file (*.KMA): every element table with its count, in table
// order, as comma-separated lines of GBK text ending in CR LF; the first line
// holds "@" and the remark. Older files without the remark line are read too.
//
// Loading is all or nothing: the file is read and checked into fresh tables,
// which replace the mechanism's tables, counts and remark only when everything
// is sound. On any error the mechanism is left exactly as it was and the result
// names the line of the file and what is wrong with it. Fields the file does
// not carry (GearRec::RelAlpha and Confirmed, ArbPointRec::Confirmed) start
// cleared in every loaded record; the mechanism's other members (TimeStep,
// ReciprocatingMode, the plan, ...) are not touched.
//
// After the driver tables may follow the extension sections
// (core/model/dynamics_file.h): the dynamics inputs (Mechanism::Dyn) and the
// sections of later versions (Mechanism::KeptExtensions), both replaced by a
// load and written back by a save. A mechanism with neither is written as the
// layout alone, byte for byte as before the sections existed.
//
// Reading and saving go through the program's one reading and writing path
// (core/io/file_io.h): only a regular file is read (a FIFO or a device node is
// refused before a byte is read), and a save is atomic, so a failed save never
// damages an existing file, a link to a regular file is saved through and a
// link to anything else is refused. Every failure (text GBK cannot hold, a
// full disk, a missing folder) is returned, nothing is written in its place.
//
// Strings are stored between double quotes with no escape, so a double quote
// inside a name or the remark is written as the full-width quote "＂" (U+FF02);
// such text reads back with the full-width quote. Line breaks inside the
// remark are kept byte for byte.
#pragma once

#include <string>
#include <string_view>

#include "core/model/mechanism.h"

namespace tavolin {

struct FileResult {
    bool Ok = true;
    int Line = 0;       // line of the file the error is on (1-based), 0 when none
    std::string Error;  // the reason, in Chinese, naming the line when there is one
};

FileResult LoadMechanism(Mechanism& m, const std::string& path);
FileResult SaveMechanism(const Mechanism& m, const std::string& path);

// The same two without the disk: the file's bytes built from, or read into, a
// mechanism, with the same checks and the same all-or-nothing loading.
FileResult MechanismToBytes(const Mechanism& m, std::string& bytes);
FileResult MechanismFromBytes(Mechanism& m, std::string_view bytes);

}  // namespace tavolin
