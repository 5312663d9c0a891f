// Out-of-line anchor of the model; the tables themselves are plain values.
#include "core/model/mechanism.h"

namespace tavolin {
static_assert(Table<PointRec, kMaxPoints>::kCapacity == 300, "point table capacity");
}  // namespace tavolin
