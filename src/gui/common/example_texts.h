// The example mechanisms' remarks as the windows show them: a catalogue of
// the remarks the installed examples carry, each translated for English
// windows. Shown only: the file keeps its Chinese remark.
#pragma once

#include <QString>

#include <string>

namespace tavolin {

// The remark of an example as it came with the program, in the windows'
// language; any other remark (one the user wrote or changed) as it is.
QString ExampleRemarkShown(const std::string& remark);

// True when `remark` is one of the catalogue's remarks, unchanged.
bool IsCatalogueRemark(const std::string& remark);

}  // namespace tavolin
