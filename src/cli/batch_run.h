// What every mode of the batch tool that runs the motion shares: CSV rows
// collected in one buffer and written in large pieces, the plan made as
// "完 成" makes it with the refusals it can end in, and the one-line
// explanation of a frame that failed.
#pragma once

#include <string>
#include <string_view>

#include "core/model/mechanism.h"

namespace tavolin {

class CsvBuffer {
public:
    ~CsvBuffer() { flush(); }
    void text(std::string_view s) { out_.append(s); }
    // The shortest decimal form that reads back to the same double.
    void number(double v);
    void integer(long v);
    // Ends a row, writing the buffer out once it has grown large.
    void endRow();
    void flush();

protected:
    std::string out_;
};

// Resets and plans `m` as "完 成" does (the reciprocating mode as asked) and
// sets the batch tool's time step. Returns -1 when the motion can run, else
// the exit status, the reason printed on stderr after `csv` is flushed: 3 a
// first frame that failed, 2 a mechanism that cannot be analysed or a proxy
// drive refused in the reciprocating mode.
int PlanForBatch(Mechanism& m, bool reciprocating, CsvBuffer& csv);

// Exit 3: why the frame failed, in the program's words: the group that
// reached its limit on the way and where that limit lies, or the frame check
// that failed; the drawn position (tick 0) has no way behind it.
void ReportFailure(const Mechanism& m, long tick);

}  // namespace tavolin
