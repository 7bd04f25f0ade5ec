#pragma once
// The files hold 8-bit text in any encoding. Where a text must be Unicode (the windows, the
// JSON documents) well-formed UTF-8 stays as it is and every other byte is taken as its
// Latin-1 character, so "H\xF6he" of a Latin-1 file reads as "Höhe" does in a UTF-8 one.
#include <cstddef>
#include <string>
#include <string_view>

namespace tessaly {

// The length of the well-formed UTF-8 sequence of a character beyond ASCII at text[i]
// (shortest form, no surrogate, at most U+10FFFF), 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i);

// True when the whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// The text as UTF-8: well-formed sequences kept, every other byte its Latin-1 character.
std::string EightBitToUtf8(std::string_view text);

} // namespace tessaly
