#pragma once

// UTF-8 to UTF-16 and back, without any operating-system call, so that the host and the tests'
// fake host convert alike. Invalid UTF-8 bytes become U+FFFD.
#include <string>

namespace hostutf {

std::u16string Utf16FromUtf8(const std::string& text);
std::string Utf8FromUtf16(const char16_t* text);

} // namespace hostutf
