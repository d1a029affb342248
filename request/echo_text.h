#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tardimancer::request {

// A text from the command line or the environment made safe to show inside a one-line
// message: every control character (C0, DEL, C1, the Unicode line and paragraph separators)
// and the backslash become escapes (\n, \t, \r, \\, \xHH, \uHHHH), every byte that is not part
// of well-formed UTF-8 becomes \xHH, and a text of more than `limit` characters keeps its first
// `limit` - 1 followed by "…". A limit of 0 never cuts.
std::string EchoText(std::string_view text, std::size_t limit = 60);

// How a message writes a path the user gave: as any other text (kPosix, where a backslash may
// be part of a name), or whole with its backslashes as they are (kWindows, where they separate
// the folders, no name holds one nor a control character, and the file's name is at the end
// of a path that is often long).
enum class PathForm { kPosix, kWindows };

// A path as a message names it, made safe as above, between single quotes.
std::string QuotedPath(std::string_view path, PathForm form);

// A text that may hold such paths (a reason naming a folder), made safe as above, its
// backslashes kept in the Windows form; never cut.
std::string EchoWholeText(std::string_view text, PathForm form);

// A text from the user as a message names it: made safe as above, between single quotes.
std::string Quoted(std::string_view text);

}  // namespace tardimancer::request
