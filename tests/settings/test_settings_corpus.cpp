// Every real script of the corpus folder (CORVANE_CORPUS, default ../shared/corpus beside the
// repository) opened in the settings dialog and closed with OK, without changes: the dialog gives
// every line back, and the document keeps every byte. One changed value changes one line.
#include "SettingsFixture.h"
#include "tests/Corpus.h"

#include "model/InnoScript.h"
#include "settings/SettingsWriter.h"
#include "tests/Prerequisite.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace settingsfixture;

class TestSettingsCorpus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void unchangedOk_data()
    {
        QTest::addColumn<QString>("path");
        const QDir dir(CorpusFolder());
        QVERIFY2(dir.exists(), qPrintable(QStringLiteral("No corpus folder at %1").arg(dir.absolutePath())));
        for (const QFileInfo& file : dir.entryInfoList({QStringLiteral("*.iss")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(file.fileName())) << file.absoluteFilePath();
    }
    void unchangedOk()
    {
        QFETCH(QString, path);
        TInnoScript script;
        script.LoadFromFile(path);
        QStringList setup;
        QStringList corvane;
        script.SectionStrings(QStringLiteral("[setup]"), setup);
        script.SectionStrings(QStringLiteral("[corvane_settings]"), corvane);

        auto dialog = Open(setup, corvane, &script);
        QVERIFY(PressOk(*dialog));
        QCOMPARE(dialog->CurrentSettings(), setup);
        QCOMPARE(dialog->CorvaneSettings(), corvane);

        const QString expected = script.Text();
        const quint64 revision = script.TextRevision();
        WriteSettingsSections(script, dialog->CurrentSettings(), dialog->CorvaneSettings());
        QVERIFY2(script.Text() == expected, qPrintable(path));
        QCOMPARE(script.TextRevision(), revision); // not even an edit step
    }

    // In a real script one new value changes only its own line.
    void oneChangeOneLine()
    {
        const QString path = CorpusFolder() + QStringLiteral("/MPC-BE__mpc-be_setup.iss");
        if (!QFile::exists(path))
            CORVANE_MISSING_PREREQUISITE("the corpus is not beside the repository");
        TInnoScript script;
        script.LoadFromFile(path);
        QStringList setup;
        script.SectionStrings(QStringLiteral("[setup]"), setup);
        auto dialog = Open(setup, {}, &script);
        // AppName is set in both branches of an #ifdef: it stays disabled.
        QVERIFY(dialog->DisabledDirectives().contains(QStringLiteral("appname")));
        SetControl(*dialog, QStringLiteral("edtUninsPublisher"), QStringLiteral("Someone Else"));
        QVERIFY(PressOk(*dialog));
        const QStringList before = script.Script().toStringList();
        WriteSettingsSections(script, dialog->CurrentSettings(), dialog->CorvaneSettings());
        const QStringList after = script.Script().toStringList();
        QCOMPARE(after.size(), before.size());
        QStringList changed;
        for (int i = 0; i < before.size(); ++i)
            if (before[i] != after[i])
                changed << before[i] + QStringLiteral(" -> ") + after[i];
        QCOMPARE(changed, QStringList{QStringLiteral("AppPublisher={#app_name} Team -> AppPublisher=Someone Else")});
    }
};

QTEST_MAIN(TestSettingsCorpus)
#include "test_settings_corpus.moc"
