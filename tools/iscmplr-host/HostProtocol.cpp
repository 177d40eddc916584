#include "HostProtocol.h"

namespace hostprotocol {

namespace {

void appendEscaped(std::string& out, const std::string& field)
{
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: out += c;
        }
    }
}

} // namespace

std::string FormatLine(const std::string& keyword, const std::vector<std::string>& fields)
{
    std::string out = keyword;
    for (const std::string& field : fields) {
        out += '\t';
        appendEscaped(out, field);
    }
    out += '\n';
    return out;
}

std::vector<std::string> ParseLine(const std::string& line)
{
    std::vector<std::string> parts(1);
    size_t end = line.size();
    if (end > 0 && line[end - 1] == '\r')
        --end;
    for (size_t i = 0; i < end; ++i) {
        const char c = line[i];
        if (c == '\t') {
            parts.emplace_back();
        } else if (c == '\\' && i + 1 < end) {
            const char n = line[++i];
            parts.back() += n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n;
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

} // namespace hostprotocol
