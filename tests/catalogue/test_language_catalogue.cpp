// The language catalogue read from the real help file of the test compiler, its cache, and what a
// missing or damaged help file gives.
#include "catalogue/CatalogueCache.h"
#include "catalogue/HelpReader.h"
#include "tests/Prerequisite.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString CompilerDir()
{
    return QStringLiteral(CORVANE_TEST_INNOSETUP_DIR);
}

const TParameterInfo* FindParameter(const TLanguageCatalogue& c, const QString& section, const QString& name)
{
    return c.Parameter(section, name);
}

} // namespace

class TestLanguageCatalogue : public QObject {
    Q_OBJECT

    QTemporaryDir FCache;
    TLanguageCatalogue FCatalogue;

    bool HaveHelpFile()
    {
        return QFile::exists(TCatalogueCache::HelpFileOf(CompilerDir()));
    }

    // A compiler folder of its own holding copies of the help and messages files.
    static QString CopyOfCompilerFiles(const QTemporaryDir& dir)
    {
        for (const QString& file : {TCatalogueCache::HelpFileOf(CompilerDir()), TCatalogueCache::MessagesFileOf(CompilerDir())})
            if (!QFile::copy(file, dir.filePath(QFileInfo(file).fileName())))
                return {};
        return dir.path();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        if (!HaveHelpFile())
            return;
        FCatalogue = TCatalogueCache(FCache.path()).Load(CompilerDir());
    }

    void readsTheHelpFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // [Setup] directives: values, default, kind, obsolete.
        QTest::newRow("Compression's default") << "default" << "Setup" << "Compression" << "lzma2/max";
        QTest::newRow("Compression takes lzma2/ultra64") << "value" << "Setup" << "Compression" << "lzma2/ultra64";
        QTest::newRow("Compression's zip levels are spelt out") << "value" << "Setup" << "Compression" << "zip/5";
        QTest::newRow("Compression is a choice") << "kind" << "Setup" << "Compression" << "choice";
        QTest::newRow("AllowNoIcons is yes or no") << "kind" << "Setup" << "AllowNoIcons" << "yesno";
        QTest::newRow("TimeStampRounding is a number") << "kind" << "Setup" << "TimeStampRounding" << "number";
        QTest::newRow("AppName is text") << "kind" << "Setup" << "AppName" << "text";
        QTest::newRow("WizardStyle defaults to classic") << "default" << "Setup" << "WizardStyle" << "classic";
        QTest::newRow("AppName is current") << "obsolete" << "Setup" << "AppName" << "no";
        QTest::newRow("BackColor is obsolete (listed on a shared page)") << "obsolete" << "Setup" << "BackColor" << "yes";
        QTest::newRow("AlwaysCreateUninstallIcon says since when") << "obsoleteNote" << "Setup" << "AlwaysCreateUninstallIcon" << "Obsolete in 3.0.";
        QTest::newRow("EncryptionKeyDerivation has a page but no list entry") << "default" << "Setup" << "EncryptionKeyDerivation" << "pbkdf2/200000";
        QTest::newRow("[LangOptions] LanguageName") << "directive" << "LangOptions" << "LanguageName" << "";
        // Sections, parameters and flags.
        QTest::newRow("[Code] is a section") << "section" << "Code" << "" << "";
        QTest::newRow("[UninstallRun] is a section") << "section" << "UninstallRun" << "" << "";
        QTest::newRow("[Files] ignoreversion") << "flag" << "Files" << "ignoreversion" << "";
        QTest::newRow("[Registry] uninsdeletekey") << "flag" << "Registry" << "uninsdeletekey" << "";
        QTest::newRow("[Files] Source is required") << "required" << "Files" << "Source" << "yes";
        QTest::newRow("[Files] DestName is not") << "required" << "Files" << "DestName" << "no";
        QTest::newRow("[Files] Check is shared") << "parameter" << "Files" << "Check" << "yes";
        QTest::newRow("[Files] Components is shared") << "parameter" << "Files" << "Components" << "yes";
        QTest::newRow("[Files] MinVersion is shared") << "parameter" << "Files" << "MinVersion" << "yes";
        QTest::newRow("[Types] takes no BeforeInstall") << "parameter" << "Types" << "BeforeInstall" << "no";
        QTest::newRow("[Types] takes no Tasks") << "parameter" << "Types" << "Tasks" << "no";
        QTest::newRow("[InstallDelete] is laid out as [UninstallDelete]") << "parameter" << "InstallDelete" << "Type" << "yes";
        QTest::newRow("[UninstallRun] shares [Run]'s page") << "parameter" << "UninstallRun" << "RunOnceId" << "yes";
        QTest::newRow("Permissions' access types are not flags") << "flag" << "Files" << "readexec" << "no";
        // Constants.
        QTest::newRow("{autopf}") << "constant" << "" << "autopf" << "";
        QTest::newRow("{app}") << "constant" << "" << "app" << "";
        QTest::newRow("{cm:...} takes an argument") << "constantArgument" << "" << "cm" << "yes";
        QTest::newRow("{code:...} from the scripted constants' page") << "constantArgument" << "" << "code" << "yes";
        QTest::newRow("{%NAME|...}") << "constantArgument" << "" << "%" << "yes";
        QTest::newRow("{pf} was renamed") << "renamed" << "" << "pf" << "commonpf";
        // [Code] and the preprocessor.
        QTest::newRow("MsgBox") << "prototype" << "" << "MsgBox"
                                << "function MsgBox(const Text: String; const Typ: TMsgBoxType; const Buttons: Integer): Integer;";
        QTest::newRow("MsgBox's description") << "description" << "" << "MsgBox" << "Displays a message box.";
        QTest::newRow("InitializeSetup is an event") << "event" << "" << "InitializeSetup" << "function InitializeSetup(): Boolean;";
        QTest::newRow("TStringList.Sort") << "member" << "TStringList" << "procedure Sort;" << "TStrings";
        QTest::newRow("#define") << "ppDirective" << "" << "define" << "";
        QTest::newRow("#endif") << "ppDirective" << "" << "endif" << "";
        QTest::newRow("AddBackslash") << "ppFunction" << "" << "AddBackslash" << "str AddBackslash(str S)";
        QTest::newRow("__FILE__") << "ppVariable" << "" << "__FILE__" << "";
        // Default.isl.
        QTest::newRow("message SetupAppTitle") << "message" << "" << "SetupAppTitle" << "";
        QTest::newRow("custom message LaunchProgram") << "customMessage" << "" << "LaunchProgram" << "";
    }

    void readsTheHelpFile()
    {
        if (!HaveHelpFile())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QFETCH(QString, kind);
        QFETCH(QString, where);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        const TLanguageCatalogue& c = FCatalogue;
        QVERIFY2(c.IsComplete(), qPrintable(c.missingReason));
        const bool yes = expected == QLatin1String("yes");
        if (kind == QLatin1String("default") || kind == QLatin1String("value") || kind == QLatin1String("kind")
            || kind == QLatin1String("obsolete") || kind == QLatin1String("obsoleteNote")
            || kind == QLatin1String("directive")) {
            const TDirectiveInfo* d = c.Directive(where, name);
            QVERIFY2(d, qPrintable(name));
            if (kind == QLatin1String("default"))
                QCOMPARE(d->defaultValue, expected);
            else if (kind == QLatin1String("value"))
                QVERIFY2(d->values.contains(expected), qPrintable(d->values.join(QLatin1Char(' '))));
            else if (kind == QLatin1String("kind")) {
                static const QStringList kinds{"text", "yesno", "number", "choice"};
                QCOMPARE(kinds.value(int(d->kind)), expected);
            } else if (kind == QLatin1String("obsolete"))
                QCOMPARE(d->obsolete, yes);
            else if (kind == QLatin1String("obsoleteNote")) {
                QVERIFY(d->obsolete);
                QCOMPARE(d->obsoleteNote, expected);
            }
        } else if (kind == QLatin1String("section")) {
            QVERIFY(c.Section(where));
        } else if (kind == QLatin1String("flag")) {
            QCOMPARE(c.HasFlag(where, name), expected != QLatin1String("no"));
        } else if (kind == QLatin1String("required")) {
            QVERIFY(FindParameter(c, where, name));
            QCOMPARE(FindParameter(c, where, name)->required, yes);
        } else if (kind == QLatin1String("parameter")) {
            QCOMPARE(FindParameter(c, where, name) != nullptr, yes);
        } else if (kind == QLatin1String("constant")) {
            QVERIFY(c.Constant(name));
        } else if (kind == QLatin1String("constantArgument")) {
            QVERIFY(c.Constant(name));
            QCOMPARE(c.Constant(name)->takesArgument, yes);
        } else if (kind == QLatin1String("renamed")) {
            QVERIFY(c.Constant(name));
            QCOMPARE(c.Constant(name)->renamedTo, expected);
        } else if (kind == QLatin1String("prototype")) {
            QVERIFY(c.Function(name));
            QCOMPARE(c.Function(name)->prototype, expected);
        } else if (kind == QLatin1String("description")) {
            QVERIFY(c.Function(name));
            QCOMPARE(c.Function(name)->description, expected);
        } else if (kind == QLatin1String("event")) {
            QVERIFY(c.Event(name));
            QCOMPARE(c.Event(name)->prototype, expected);
            QVERIFY(!c.Function(name));
        } else if (kind == QLatin1String("member")) {
            QVERIFY(c.Class(where));
            QCOMPARE(c.Class(where)->parent, expected);
            QVERIFY(c.Class(where)->members.contains(name));
        } else if (kind == QLatin1String("ppDirective")) {
            QVERIFY(c.HasPreprocessorDirective(name));
        } else if (kind == QLatin1String("ppFunction")) {
            const auto it = std::find_if(c.preprocessorFunctions.cbegin(), c.preprocessorFunctions.cend(),
                                         [&](const TRoutineInfo& r) { return r.name == name; });
            QVERIFY(it != c.preprocessorFunctions.cend());
            QCOMPARE(it->prototype, expected);
        } else if (kind == QLatin1String("ppVariable")) {
            QVERIFY(std::any_of(c.preprocessorVariables.cbegin(), c.preprocessorVariables.cend(),
                                [&](const TVariableInfo& v) { return v.name == name; }));
        } else if (kind == QLatin1String("message")) {
            QVERIFY(c.HasMessage(name));
        } else if (kind == QLatin1String("customMessage")) {
            QVERIFY(c.HasCustomMessage(name));
        } else {
            QFAIL("unknown kind of row");
        }
    }

    // Every listed [Setup] directive of the help is known, not only the ones above: the counts
    // guard against a page layout the reader silently misses.
    void readsEveryKind()
    {
        if (!HaveHelpFile())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        const TLanguageCatalogue& c = FCatalogue;
        QVERIFY(c.sections.size() >= 18);
        QVERIFY(c.directives.size() >= 150);
        QVERIFY(c.constants.size() >= 80);
        QVERIFY(c.functions.size() >= 250);
        QVERIFY(c.events.size() >= 20);
        QVERIFY(c.classes.size() >= 50);
        QVERIFY(c.preprocessorFunctions.size() >= 50);
        QVERIFY(c.messages.size() >= 250);
        for (const TRoutineInfo& f : c.functions)
            QVERIFY2(!f.description.isEmpty() || f.prototype.contains(f.name), qPrintable(f.name));
    }

    void secondLoadComesFromTheCache()
    {
        if (!HaveHelpFile())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QTemporaryDir cacheDir;
        TCatalogueCache cache(cacheDir.path());
        const TLanguageCatalogue first = cache.Load(CompilerDir());
        QVERIFY(!cache.LastLoadWasCached());
        QVERIFY(QFile::exists(cache.CacheFile(CompilerDir())));
        const TLanguageCatalogue second = cache.Load(CompilerDir());
        QVERIFY(cache.LastLoadWasCached());
        QVERIFY(second == first);
        // The look-ups work on a cached catalogue as on a read one.
        QVERIFY(second.HasFlag(QStringLiteral("Files"), QStringLiteral("ignoreversion")));
        QVERIFY(second.Directive(QStringLiteral("Setup"), QStringLiteral("compression")));
    }

    void changedHelpFileIsReadAgain()
    {
        if (!HaveHelpFile())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QTemporaryDir compiler;
        QTemporaryDir cacheDir;
        QVERIFY(!CopyOfCompilerFiles(compiler).isEmpty());
        TCatalogueCache cache(cacheDir.path());
        cache.Load(compiler.path());
        cache.Load(compiler.path());
        QVERIFY(cache.LastLoadWasCached());

        // Another version of the help file (here: the same bytes with another time).
        QFile help(TCatalogueCache::HelpFileOf(compiler.path()));
        QVERIFY(help.open(QIODevice::ReadWrite));
        QVERIFY(help.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        help.close();
        const TLanguageCatalogue reread = cache.Load(compiler.path());
        QVERIFY(!cache.LastLoadWasCached());
        QVERIFY(reread.IsComplete());

        // A changed messages file is part of the version too.
        QFile messages(TCatalogueCache::MessagesFileOf(compiler.path()));
        QVERIFY(messages.open(QIODevice::Append));
        messages.write("\n[CustomMessages]\nMyOwnMessage=x\n");
        messages.close();
        const TLanguageCatalogue withMessage = cache.Load(compiler.path());
        QVERIFY(!cache.LastLoadWasCached());
        QVERIFY(withMessage.HasCustomMessage(QStringLiteral("MyOwnMessage")));
    }

    void damagedCacheFileIsReadPast()
    {
        if (!HaveHelpFile())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QTemporaryDir cacheDir;
        TCatalogueCache cache(cacheDir.path());
        const TLanguageCatalogue first = cache.Load(CompilerDir());
        QFile file(cache.CacheFile(CompilerDir()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        file.resize(whole.size() / 2);
        file.close();
        const TLanguageCatalogue again = cache.Load(CompilerDir());
        QVERIFY(!cache.LastLoadWasCached());
        QVERIFY(again == first);
        cache.Load(CompilerDir());
        QVERIFY(cache.LastLoadWasCached());
    }

    void damagedHelpFileGivesTheCore_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
        QTest::newRow("random bytes") << "random";
        QTest::newRow("only the first kilobyte") << "1024";
        QTest::newRow("only the first 20 kilobytes") << "20480";
        QTest::newRow("a text file") << "text";
    }

    void damagedHelpFileGivesTheCore()
    {
        QFETCH(QString, damage);
        QTemporaryDir compiler;
        QTemporaryDir cacheDir;
        const QString helpFile = TCatalogueCache::HelpFileOf(compiler.path());
        QByteArray bytes;
        if (damage == QLatin1String("random")) {
            QRandomGenerator random(7);
            bytes.resize(300000);
            random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        } else if (damage == QLatin1String("text")) {
            bytes = "<html><body>Not a help file</body></html>";
        } else if (damage != QLatin1String("missing") && damage != QLatin1String("empty")) {
            if (!HaveHelpFile())
                CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
            QFile real(TCatalogueCache::HelpFileOf(CompilerDir()));
            QVERIFY(real.open(QIODevice::ReadOnly));
            bytes = real.read(damage.toInt());
        }
        if (damage != QLatin1String("missing")) {
            QFile file(helpFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        TCatalogueCache cache(cacheDir.path());
        const TLanguageCatalogue c = cache.Load(compiler.path());
        QVERIFY(!c.IsComplete());
        QVERIFY2(c.missingReason.contains(helpFile), qPrintable(c.missingReason));
        // The built-in core: the sections and the settings dialog's directives.
        QVERIFY(c.Section(QStringLiteral("Files")));
        QVERIFY(c.Section(QStringLiteral("code")));
        QVERIFY(c.Directive(QStringLiteral("Setup"), QStringLiteral("AppName")));
        // Nothing is cached of it, so a repaired file is read next time.
        QCOMPARE(QDir(cacheDir.path()).entryList(QDir::Files).size(), 0);
    }

    // Random damage anywhere in the file: every load ends, in time, with a catalogue.
    void randomDamageNeverHangsOrCrashes()
    {
        if (!HaveHelpFile())
            CORVANE_MISSING_PREREQUISITE("Inno Setup's help file is missing; run scripts/setup");
        QFile real(TCatalogueCache::HelpFileOf(CompilerDir()));
        QVERIFY(real.open(QIODevice::ReadOnly));
        const QByteArray original = real.readAll();
        QRandomGenerator random(2024);
        QTemporaryDir compiler;
        const QString helpFile = TCatalogueCache::HelpFileOf(compiler.path());
        for (int round = 0; round < 24; ++round) {
            QByteArray bytes = original;
            if (round % 3 == 0) {
                bytes.truncate(random.bounded(bytes.size()));
            } else {
                // Damage the header area in some rounds, anywhere in the others.
                const int span = round % 3 == 1 ? 0x4000 : int(bytes.size());
                for (int i = 0; i < 40; ++i)
                    bytes[random.bounded(span)] = char(random.bounded(256));
            }
            QFile file(helpFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
            file.close();
            QElapsedTimer timer;
            timer.start();
            const TLanguageCatalogue c = ReadHelpFile(helpFile, {});
            QVERIFY2(timer.elapsed() < 20000, qPrintable(QStringLiteral("round %1").arg(round)));
            QVERIFY(c.IsComplete() || !c.missingReason.isEmpty());
            QVERIFY(c.Section(QStringLiteral("Setup")) || c.IsComplete());
        }
    }
};

QTEST_GUILESS_MAIN(TestLanguageCatalogue)
#include "test_language_catalogue.moc"
