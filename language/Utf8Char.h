#pragma once

// Byte-level helpers shared by the line scanners, which read UTF-8 as the editor holds it.
namespace language {

// The length of the UTF-8 character at p (at most `available` bytes): the whole sequence when it
// is well formed, else 1, so that a damaged byte stands alone and is shown as a replacement.
inline int Utf8CharLength(const unsigned char* p, int available)
{
    const unsigned char lead = p[0];
    if (lead < 0x80)
        return 1;
    auto cont = [&](int i, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i < available && p[i] >= lo && p[i] <= hi;
    };
    if (lead >= 0xC2 && lead <= 0xDF)
        return cont(1) ? 2 : 1;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char lo = lead == 0xE0 ? 0xA0 : 0x80;
        const unsigned char hi = lead == 0xED ? 0x9F : 0xBF;
        return cont(1, lo, hi) && cont(2) ? 3 : 1;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char lo = lead == 0xF0 ? 0x90 : 0x80;
        const unsigned char hi = lead == 0xF4 ? 0x8F : 0xBF;
        return cont(1, lo, hi) && cont(2) && cont(3) ? 4 : 1;
    }
    return 1;
}

inline bool IsAsciiLetter(unsigned char c)
{
    return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
}

inline bool IsDigit(unsigned char c)
{
    return c >= '0' && c <= '9';
}

inline bool IsIdentChar(unsigned char c)
{
    return IsAsciiLetter(c) || IsDigit(c) || c == '_';
}

inline bool IsLineBreak(unsigned char c)
{
    return c == '\r' || c == '\n';
}

} // namespace language
