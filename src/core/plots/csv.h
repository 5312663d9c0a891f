// The pieces every CSV file the program writes shares: spreadsheet programs
// read UTF-8 (and so the Chinese headers) when the file starts with a byte
// order mark, and a field holding a comma, a quote or a line break is quoted
// with its quotes doubled.
#pragma once

#include <string>

namespace tavolin {

inline constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";

inline std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

}  // namespace tavolin
