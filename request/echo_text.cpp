#include "request/echo_text.h"

#include <cstdint>
#include <vector>

namespace tardimancer::request {
namespace {

std::string Hex(std::uint32_t value, int digits) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text(static_cast<std::size_t>(digits), '0');
    for (auto i = text.size(); i-- > 0; value >>= 4) {
        text[i] = kDigits[value & 0xF];
    }
    return text;
}

// The length of the well-formed UTF-8 sequence at the start of `s` and its code point, or a
// length of 0 when the first byte does not start one (overlong forms, surrogates and code
// points beyond U+10FFFF included).
std::size_t DecodeUtf8(std::string_view s, std::uint32_t& code) {
    const auto byte = [&s](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1Fu, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// One shown character: the escape for a code point that must not reach a terminal as it is.
std::string Shown(std::uint32_t code, std::string_view bytes, bool keep_backslash) {
    if (code == '\\' && keep_backslash) {
        return "\\";
    }
    switch (code) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        case '\\':
            return "\\\\";
        default:
            break;
    }
    if (code < 0x20 || code == 0x7F) {
        return "\\x" + Hex(code, 2);
    }
    if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) {
        return "\\u" + Hex(code, 4);
    }
    return std::string(bytes);
}

std::string Echo(std::string_view text, std::size_t limit, bool keep_backslash) {
    std::vector<std::string> shown;
    while (!text.empty()) {
        std::uint32_t code = 0;
        const std::size_t length = DecodeUtf8(text, code);
        if (length == 0) {
            shown.push_back("\\x" + Hex(static_cast<std::uint8_t>(text.front()), 2));
            text.remove_prefix(1);
        } else {
            shown.push_back(Shown(code, text.substr(0, length), keep_backslash));
            text.remove_prefix(length);
        }
        if (limit != 0 && shown.size() > limit) {
            break;
        }
    }
    const bool cut = limit != 0 && shown.size() > limit;
    if (cut) {
        shown.resize(limit - 1);
    }
    std::string result;
    for (const std::string& s : shown) {
        result += s;
    }
    return cut ? result + "\u2026" : result;
}

}  // namespace

std::string EchoText(std::string_view text, std::size_t limit) {
    return Echo(text, limit, false);
}

std::string Quoted(std::string_view text) {
    return "'" + EchoText(text) + "'";
}

std::string EchoWholeText(std::string_view text, PathForm form) {
    return Echo(text, 0, form == PathForm::kWindows);
}

std::string QuotedPath(std::string_view path, PathForm form) {
    const bool windows = form == PathForm::kWindows;
    return "'" + Echo(path, windows ? 0 : 60, windows) + "'";
}

}  // namespace tardimancer::request
