// The change history of the mechanism: undo and redo of edits, and whether
// there is unsaved work.
//
// The mechanism is a value, so a step keeps the whole Mechanism as it was
// before the edit; undo swaps it with the current one, which becomes the
// redo step. Every state the history gives back is a mechanism the tables
// held once, never a patched one.
//
// Each state has a serial number. For every file the state last saved to it
// or opened from it is marked ("" stands for the mechanism without a file of
// its own: the start, a new task, an opened example); there is unsaved work
// exactly when the current state is not the one marked for the current file.
// A new task therefore leaves the opened file's mark alone, and undoing it
// brings back a state that is what the file holds. Motion from the animation
// is no edit: it creates no state, so it never counts.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "core/model/mechanism.h"

namespace tavolin {

// True when the two mechanisms have the same element tables, driver lists,
// remark, dynamics data and locked bars, field by field (records in use
// only). The analysis state (plan, time step, flags, proxy drive) is not
// compared: it is derived, not edited.
bool SameTables(const Mechanism& a, const Mechanism& b);

// What a step did to the current file: most edits leave it alone; opening a
// file or a new task replace it (undo gives the old name back).
struct HistoryFileChange {
    bool Changed = false;
    std::string Before, After;
};

class EditHistory {
public:
    static constexpr int kDefaultDepth = 100;

    explicit EditHistory(int depth = kDefaultDepth) : depth_(depth < 1 ? 1 : depth) {}

    using FileChange = HistoryFileChange;

    // Records an edit that turned `before` into the current mechanism. The
    // redo steps are dropped; beyond the depth the oldest step is forgotten.
    void record(const Mechanism& before, FileChange file = {});

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    int undoSteps() const { return static_cast<int>(undo_.size()); }
    int redoSteps() const { return static_cast<int>(redo_.size()); }
    int depth() const { return depth_; }

    // Undo: `current` becomes the mechanism before the last edit. When that
    // edit changed the current file, `file` is set to the name before it.
    // False (nothing changed) when there is nothing to undo.
    bool undo(Mechanism& current, std::string& file);
    // Redo: the inverse of the last undo.
    bool redo(Mechanism& current, std::string& file);

    // The last step's file after it becomes `after` (an example opened as a
    // mechanism without a file of its own); nothing when it changed no file.
    void setLastFileAfter(const std::string& after);

    // The current state is what was just saved to or opened from `file`
    // ("" for a new task or a mechanism without a file of its own).
    void markSaved(const std::string& file) { saved_[file] = state_; }
    // True when the current state, whose file is `file`, is not the state
    // last saved to or opened from that file.
    bool modified(const std::string& file) const;

    // Forgets every step; the current state counts as saved to `file`.
    void clear(const std::string& file = std::string());

private:
    struct Step {
        std::unique_ptr<Mechanism> Tables;
        long State = 0;
        FileChange File;
    };

    int depth_;
    std::deque<Step> undo_, redo_;
    long state_ = 0;      // serial of the current state
    // Per file, the serial of the state last saved to it or opened from it;
    // the start is the empty mechanism without a file.
    std::map<std::string, long> saved_{{std::string(), 0}};
    long nextState_ = 1;  // serials are never reused
};

}  // namespace tavolin
