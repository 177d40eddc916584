#pragma once

#include <QString>
#include <QtGlobal>

// The folder of real scripts the tests read and never write (they copy what they change): the
// one CORVANE_CORPUS names, else the shared corpus beside the source tree. A test that includes
// this defines CORVANE_SOURCE_DIR.
inline QString CorpusFolder()
{
    const QString env = qEnvironmentVariable("CORVANE_CORPUS");
    return env.isEmpty() ? QStringLiteral(CORVANE_SOURCE_DIR "/../shared/corpus") : env;
}
