#pragma once

#include <QByteArray>
#include <QTest>

// A test that needs something a machine may lack (the tests' Wine prefix, Inno Setup, the corpus,
// a virtual display) skips without it on a developer's machine. In CI (the environment variable
// CI is set, as CI services set it) the same absence fails the test: CTest counts a skipped test
// as passed, and a run that never compiled must not look like one whose compiles passed.
namespace prerequisite {

inline bool MissingFails()
{
    const QByteArray ci = qgetenv("CI").trimmed().toLower();
    return !ci.isEmpty() && ci != "false" && ci != "0";
}

} // namespace prerequisite

// Ends the test function: skipped, or failed in CI. why says what is missing and how to get it.
#define CORVANE_MISSING_PREREQUISITE(why)                                                           \
    do {                                                                                            \
        if (prerequisite::MissingFails())                                                           \
            QFAIL(QByteArray(QByteArray("missing in CI: ") + (why)).constData());                   \
        QSKIP(why);                                                                                 \
    } while (false)
