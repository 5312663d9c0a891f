// Result tables to CSV.
#include "core/plots/table_csv.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "core/plots/csv.h"

namespace tavolin {

namespace {

// Twelve significant figures, as the cycle diagram's CSV writes them.
std::string Number(double v) {
    // v != v holds only for NaN. The three names are fixed here because to_chars would write
    // lower-case forms.
    if (!std::isfinite(v)) return v != v ? "NaN" : (v > 0 ? "Inf" : "-Inf");
    char buf[64];
    // to_chars ignores the locale, so the decimal point cannot turn into a comma and split a cell.
    // It writes no terminator, hence the string is cut at r.ptr; twelve digits with sign and
    // exponent stay well within 64 bytes.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 12);
    return std::string(buf, r.ptr);
}

constexpr std::string_view kFullWidthComma = "，";
constexpr std::string_view kFullWidthColon = "：";
constexpr std::string_view kMagnitude = "大小";

// Empty pieces are kept and there is at least one piece, even for empty text, so lines.front() in
// ParseResultTable is valid.
std::vector<std::string> Split(std::string_view s, std::string_view by) {
    std::vector<std::string> parts;
    for (;;) {
        const std::size_t at = s.find(by);
        parts.emplace_back(s.substr(0, at));
        if (at == std::string_view::npos) return parts;
        s.remove_prefix(at + by.size());
    }
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

// Dropping '\r' lets text with CR LF line ends be split at "\n" alone.
std::string Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\r' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.remove_suffix(1);
    return std::string(s);
}


}  // namespace

// Works on a local table and moves it out at the end, so a false return leaves the caller's
// `table` as it was.
bool ParseResultTable(const std::string& text, ResultTable& table) {
    const std::vector<std::string> lines = Split(text, "\n");
    std::string header = Trimmed(lines.front());
    for (std::string_view colon : {std::string_view(":"), kFullWidthColon})
        if (EndsWith(header, colon)) header.resize(header.size() - colon.size());
    ResultTable t;
    for (std::string q : Split(header, kFullWidthComma)) {
        q = Trimmed(q);
        // "角速度大小" becomes "角速度"; a header of "大小" alone becomes empty and is refused.
        if (EndsWith(q, kMagnitude)) q.resize(q.size() - kMagnitude.size());
        if (q.empty()) return false;
        t.Angular = t.Angular || q.find("角") != std::string::npos;
        t.Quantities.push_back(q);
    }
    // Blank lines make no row, so row numbers count lines of values, not lines of text.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string line = Trimmed(lines[i]);
        if (line.empty()) continue;
        std::vector<std::string> values = Split(line, kFullWidthComma);
        for (std::string& v : values) v = Trimmed(v);
        // A trailing comma counts as one more, empty value and fails here.
        if (values.size() != t.Quantities.size()) return false;
        t.Rows.push_back(std::move(values));
    }
    table = std::move(t);
    return true;
}

std::string QuantityUnit(const std::string& q) {
    const bool angular = q.find("角") != std::string::npos;
    const std::string base = angular ? "弧度" : "长度单位";
    // Must be tested before "速度", which "加速度" contains: "角加速度" gives "弧度/时间单位²".
    if (q.find("加速度") != std::string::npos) return base + "/时间单位²";
    if (q.find("速度") != std::string::npos) return base + "/时间单位";
    return base;
}

std::string ResultTableCsv(const ResultTable& table, const std::string& element) {
    std::string csv = kUtf8ByteOrderMark;
    csv += "元素,物理量,单位,序号,数值\r\n";
    // Indexes each row by the header's quantities, so a row must hold at least that many values,
    // as ParseResultTable ensures.
    for (std::size_t r = 0; r < table.Rows.size(); ++r)
        for (std::size_t q = 0; q < table.Quantities.size(); ++q)
            csv += CsvField(element) + ',' + CsvField(table.Quantities[q]) + ',' +
                   CsvField(QuantityUnit(table.Quantities[q])) + ',' + std::to_string(r + 1) + ',' +
                   CsvField(table.Rows[r][q]) + "\r\n";
    return csv;
}

std::string ResultTableWideCsv(const ResultTable& table, const std::string& element,
                               const std::string& driverTitle, const std::vector<TableStamp>& stamps) {
    std::string csv = kUtf8ByteOrderMark;
    csv += "序号," + CsvField(driverTitle) + ',' + CsvField("时间（时间单位）");
    for (const std::string& q : table.Quantities)
        csv += ',' + CsvField(element + ' ' + q + "（" + QuantityUnit(q) + "）");
    csv += "\r\n";
    const bool stamped = stamps.size() == table.Rows.size();
    for (std::size_t r = 0; r < table.Rows.size(); ++r) {
        csv += std::to_string(r + 1) + ',';
        // Without a stamp the line runs "1," then "," then ",12.5", giving "1,,,12.5": two empty
        // cells, and the values stay under their headings.
        if (stamped && stamps[r].Known) csv += Number(stamps[r].Driver) + ',' + Number(stamps[r].Time);
        else csv += ',';
        for (const std::string& v : table.Rows[r]) csv += ',' + CsvField(v);
        csv += "\r\n";
    }
    return csv;
}

}  // namespace tavolin
