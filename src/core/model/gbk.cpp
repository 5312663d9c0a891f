// UTF-8 <-> GBK through POSIX iconv. ASCII text, which is most of a mechanism
// file, is copied without calling iconv at all.
#include "core/model/gbk.h"

#include <iconv.h>

#include <cerrno>

namespace tavolin {
namespace {

// One conversion descriptor per direction, opened on first use and kept for the
// life of the thread (opening one costs more than converting a name).
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts `in` and appends to `out`; on failure sets *badOffset.
    bool convert(std::string_view in, std::string& out, std::size_t* badOffset) {
        if (!valid()) {
            if (badOffset) *badOffset = 0;
            return false;
        }
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        std::string buf(in.size() * 3 + 8, '\0');
        char* src = const_cast<char*>(in.data());
        std::size_t srcLeft = in.size();
        char* dst = buf.data();
        std::size_t dstLeft = buf.size();
        while (srcLeft > 0) {
            if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) != static_cast<std::size_t>(-1)) continue;
            if (errno == E2BIG) {  // cannot happen with the sizes above, but stay correct
                const std::size_t used = static_cast<std::size_t>(dst - buf.data());
                buf.resize(buf.size() * 2);
                dst = buf.data() + used;
                dstLeft = buf.size() - used;
                continue;
            }
            // EILSEQ: invalid or unconvertible character; EINVAL: truncated at the end.
            if (badOffset) *badOffset = static_cast<std::size_t>(src - in.data());
            return false;
        }
        out.append(buf.data(), static_cast<std::size_t>(dst - buf.data()));
        return true;
    }

private:
    iconv_t cd_;
};

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

bool Utf8ToGbk(std::string_view utf8, std::string& gbk, std::size_t* badOffset) {
    if (IsAscii(utf8)) {
        gbk.append(utf8);
        return true;
    }
    thread_local Converter toGbk("GBK", "UTF-8");
    return toGbk.convert(utf8, gbk, badOffset);
}

bool GbkToUtf8(std::string_view gbk, std::string& utf8, std::size_t* badOffset) {
    if (IsAscii(gbk)) {
        utf8.append(gbk);
        return true;
    }
    thread_local Converter fromGbk("UTF-8", "GBK");
    return fromGbk.convert(gbk, utf8, badOffset);
}

std::string Utf8CharAt(std::string_view utf8, std::size_t offset) {
    if (offset >= utf8.size()) return {};
    const auto lead = static_cast<unsigned char>(utf8[offset]);
    std::size_t len = 0;
    if (lead < 0x80) len = 1;
    else if ((lead & 0xE0) == 0xC0) len = 2;
    else if ((lead & 0xF0) == 0xE0) len = 3;
    else if ((lead & 0xF8) == 0xF0) len = 4;
    else return {};
    if (offset + len > utf8.size()) return {};
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(utf8[offset + k]) & 0xC0) != 0x80) return {};
    return std::string(utf8.substr(offset, len));
}

}  // namespace tavolin
