#pragma once

#include <QString>

// The Inno Setup 6 compiler's rules for the values Corvane writes, so that a dialog or an import
// refuses or mends a value before the compiler would. Each check answers an empty text when the
// value is accepted, else a sentence that says what is wrong.
namespace compiler_rules {

// A literal text in a parameter the compiler expands constants in: every "{" doubled, so that
// "a{b}" stays "a{b}" and "{app}" is not expanded.
QString LiteralInConstants(QString text);

// One Windows version number: "major[.minor[.build]][spN]" (6.1, 6.1.7601, 6.1sp1), with the
// compiler's limits (major 127, minor 99, build 65535, service pack 255). field names the box.
QString VersionNumberProblem(const QString& value, const QString& field);

// The names the entries refer to each other by. A component or task name is a path of
// identifiers separated by "\" ("main\help"); a language name is one identifier; a type name may
// be anything a Types: list can name (no blanks, ";", "=", quotes or braces); a custom message
// name is one identifier. kind names the entry ("component") in the sentence.
enum class TNameKind { Type, Component, Task, Language, CustomMessage };
QString NameProblem(TNameKind kind, const QString& name);

// ValueData of a registry value of type dword (any 64-bit integer the compiler reads: decimal,
// $hex or 0xhex, with a sign) or qword (decimal or $hex, without a sign), or a single constant.
QString RegistryNumberProblem(const QString& valueType, const QString& data);

// A size or count in bytes written as decimal digits (ExtraDiskSpaceRequired), up to Int64.
QString ByteCountProblem(const QString& value, const QString& field);

} // namespace compiler_rules
