/*
 * Gathers CSV rows in memory for stdout and prepares a mechanism for stepping, with failures told
 * on stderr. Planning hands over the buffered rows before it reports a failure.
 */
#include "cli/batch_run.h"

#include <charconv>
#include <cstdio>

#include "cli/messages.h"
#include "core/analysis/engine.h"
#include "core/analysis/explain.h"
#include "core/analysis/limits.h"
#include "core/model/engine_messages.h"

namespace tavolin {

void CsvBuffer::number(double v) {
    // The shortest form that reads back as the same double, whatever the locale, takes at most 24
    // characters, so 32 suffice; 0.1 gives "0.1".
    char buf[32];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void CsvBuffer::integer(long v) {
    char buf[32];
    out_.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void CsvBuffer::endRow() {
    out_ += '\n';
    // Past 65536 bytes whole rows go out; a smaller remainder stays until flush is called.
    if (out_.size() > (1u << 16)) flush();
}

void CsvBuffer::flush() {
    if (!out_.empty()) std::fwrite(out_.data(), 1, out_.size(), stdout);
    out_.clear();
}

// Returns -1 when the mechanism is ready to step, otherwise the exit code.
int PlanForBatch(Mechanism& m, bool reciprocating, CsvBuffer& csv) {
    constexpr int kExitNotAnalysable = 2;
    constexpr int kExitAssemblyFailed = 3;
    ResetAnalysis(m);
    m.ReciprocatingMode = reciprocating;
    const PlanOutcome plan = PlanMotion(m);
    // Tested first, so a failed assembly gives 3 even when the plan also has a message.
    if (m.AssemblyFailed) {
        csv.flush();
        ReportFailure(m, 0);
        return kExitAssemblyFailed;
    }
    if (plan.HasMessage || !m.AnalysisOk) {
        csv.flush();
        const UserMessage msg = plan.HasMessage ? plan.Message : MissingConditionsMessage();
        std::fprintf(stderr, "%s\n", ShownMessage(msg.Text).c_str());
        return kExitNotAnalysable;
    }
    if (reciprocating && m.ProxyDrive.Active > 0) {
        csv.flush();
        std::fprintf(stderr, "%s\n", ShownMessage(ReciprocatingRefusedMessage().Text).c_str());
        return kExitNotAnalysable;
    }
    SetTimeStep(m, 1);
    return -1;
}

void ReportFailure(const Mechanism& m, long tick) {
    // Tick 0 stands for a failure while planning, before any step.
    const Text why = tick == 0 ? ExplainFrameFailure(m) : ExplainStop(m);
    Complain(Say("第 %1 步：%2", "tick %1: %2", {std::to_string(tick), ShownText(why)}));
}

}  // namespace tavolin
