// Conversion between the UTF-8 text the program holds in memory and the GBK
// (code page 936) bytes of mechanism files, through POSIX iconv.
//
// Both directions are exact: a character GBK cannot hold, a malformed UTF-8
// sequence or a malformed or truncated GBK sequence is reported, never replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavolin {

// Appends the GBK form of `utf8` to `gbk`. On failure returns false, leaves
// `gbk` as it was and sets *badOffset (when given) to the byte offset in `utf8`
// of the first character that cannot be converted.
bool Utf8ToGbk(std::string_view utf8, std::string& gbk, std::size_t* badOffset = nullptr);

// Appends the UTF-8 form of `gbk` to `utf8`. On failure returns false, leaves
// `utf8` as it was and sets *badOffset (when given) to the byte offset in `gbk`
// of the first byte that does not start a valid GBK character.
bool GbkToUtf8(std::string_view gbk, std::string& utf8, std::size_t* badOffset = nullptr);

// The UTF-8 character starting at `offset` of `utf8` (one to four bytes), for
// messages that name an offending character; empty when no valid character
// starts there.
std::string Utf8CharAt(std::string_view utf8, std::size_t offset);

}  // namespace tavolin
