// Fixed-capacity, 1-based element table.
//
// Every element kind of a mechanism lives in one of these: records are numbered
// from 1, slot 0 exists but is never used, the records in use are 1..count with
// no holes. Appending to a full table is refused and never writes past the end.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

namespace tavolin {

template <class Rec, int Capacity>
class Table {
public:
    static constexpr int kCapacity = Capacity;

    int count() const { return count_; }
    bool full() const { return count_ >= Capacity; }
    bool empty() const { return count_ == 0; }

    // Record access by 1-based record number. An index outside 1..capacity is a
    // programming error, never something a user can reach.
    Rec& operator[](int i) {
        assert(i >= 1 && i <= Capacity);
        return items_[static_cast<std::size_t>(i)];
    }
    const Rec& operator[](int i) const {
        assert(i >= 1 && i <= Capacity);
        return items_[static_cast<std::size_t>(i)];
    }

    // True when i names a record in use.
    bool inUse(int i) const { return i >= 1 && i <= count_; }

    // Appends a record and returns its number, or -1 when the table is full.
    int append(const Rec& r) {
        if (full()) return -1;
        ++count_;
        items_[static_cast<std::size_t>(count_)] = r;
        return count_;
    }

    // Removes record i (1..count): later records shift down by one and the freed
    // last slot is cleared. References to the records are renumbered by the
    // caller, which knows them.
    void removeAt(int i) {
        assert(inUse(i));
        for (int k = i; k < count_; ++k)
            items_[static_cast<std::size_t>(k)] = items_[static_cast<std::size_t>(k + 1)];
        items_[static_cast<std::size_t>(count_)] = Rec{};
        --count_;
    }

    // Sets the count; refused (false) when n is outside 0..capacity. Records
    // beyond the new count are left as they are.
    bool setCount(int n) {
        if (n < 0 || n > Capacity) return false;
        count_ = static_cast<std::int16_t>(n);
        return true;
    }

    // Clears every record in use and sets the count to 0.
    void clear() {
        for (int k = 1; k <= count_; ++k) items_[static_cast<std::size_t>(k)] = Rec{};
        count_ = 0;
    }

    // Iteration over the records in use.
    Rec* begin() { return items_.data() + 1; }
    Rec* end() { return items_.data() + 1 + count_; }
    const Rec* begin() const { return items_.data() + 1; }
    const Rec* end() const { return items_.data() + 1 + count_; }

private:
    std::array<Rec, static_cast<std::size_t>(Capacity) + 1> items_{};
    std::int16_t count_ = 0;
};

}  // namespace tavolin
