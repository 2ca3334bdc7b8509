// Text helpers every layer shares: the ends of a string, the bytes of a
// UTF-8 character, and whether bytes are UTF-8 at all.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

bool starts_with(const std::string& s, const std::string& prefix);
bool ends_with(const std::string& s, const std::string& end);

// Whether `byte` continues a UTF-8 character rather than starting one.
inline bool utf8_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 character that `lead` starts (1 for a byte that
// starts none).
size_t utf8_length(unsigned char lead);

// The number of characters in `text`, counting a byte that is not UTF-8 as one.
size_t utf8_count(const std::string& text);

// Whether the bytes are well-formed UTF-8 (no overlong forms or surrogates).
bool valid_utf8(const std::string& text);

// A phrase of the program's own ("check that..."), as a sentence of a
// message ("Check that....").
std::string sentence(std::string phrase);

// "850 MB", "6.3 GB".
std::string memory_text(long long bytes);
// 60000 as "60,000".
std::string with_thousands(long n);

}  // namespace platform
