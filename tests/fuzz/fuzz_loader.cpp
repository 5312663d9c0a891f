// Fuzz target: any bytes through the mechanism file reader. Whatever loads
// must save, load again and save to the same bytes: the first save is the
// file's canonical form and a round trip never changes it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/model/mechanism.h"
#include "core/model/mechanism_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tables are large: the mechanisms live in static storage and are
    // reset before each input.
    static tavolin::Mechanism loaded, reloaded;
    loaded = tavolin::Mechanism{};
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!tavolin::MechanismFromBytes(loaded, input).Ok) return 0;

    std::string first, second;
    if (!tavolin::MechanismToBytes(loaded, first).Ok) std::abort();  // loaded but cannot be saved
    reloaded = tavolin::Mechanism{};
    if (!tavolin::MechanismFromBytes(reloaded, first).Ok) std::abort();  // its own save refused
    if (!tavolin::MechanismToBytes(reloaded, second).Ok) std::abort();
    if (first != second) std::abort();  // the round trip changed the file
    return 0;
}
