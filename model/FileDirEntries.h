#pragma once

#include "model/SectionList.h"

// [Files], [Dirs] and [Icons]: entries that show an icon for a file on disk.
class TInnoScriptBaseFileDir : public TInnoCommonSectionTaskItem {
public:
    // The path whose icon represents the entry.
    virtual QString IconSource() const = 0;
};

class TInnoScriptFile : public TInnoScriptBaseFileDir {
public:
    static QString Header() { return QStringLiteral("[Files]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }
    QString IconSource() const override { return Source(); }

    QString Source() const { return GetIndexedParameter(1); }
    void SetSource(const QString& v) { SetIndexedParameter(1, v); }
    QString DestName() const { return GetIndexedParameter(43); }
    void SetDestName(const QString& v) { SetIndexedParameter(43, v); }
    QString DestDir() const { return GetIndexedParameter(2); }
    void SetDestDir(const QString& v) { SetIndexedParameter(2, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
    QString Attributes() const { return GetIndexedParameter(31); }
    void SetAttributes(const QString& v) { SetIndexedParameter(31, v); }

    // The name part of Source (after the last separator or drive colon).
    QString FileName() const;
    // Where setup puts the file: DestDir, "\" and DestName, else the name part of Source.
    QString Destination() const;
    // Extension of FileName with its dot, lower case.
    QString FileExt() const;
    // The system's name for the file type, else "EXT File".
    QString FileType() const;
    QString DisplayDir() const { return DestDir(); }

    // Rewrites Source as a path relative to the script's folder (unchanged when it lies on
    // another drive), or as a full path.
    void ConvertFilePath(bool absolute, const QString& scriptDir);
};

class TInnoScriptDir : public TInnoScriptBaseFileDir {
public:
    static QString Header() { return QStringLiteral("[Dirs]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }
    QString IconSource() const override { return Name(); }

    QString Name() const { return GetIndexedParameter(12); }
    void SetName(const QString& v) { SetIndexedParameter(12, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
    QString Attributes() const { return GetIndexedParameter(31); }
    void SetAttributes(const QString& v) { SetIndexedParameter(31, v); }

    // Name up to its last "\" (or Name itself), and the part after it (or Name itself).
    QString DestDir() const;
    QString DirName() const;
};

class TInnoScriptIcon : public TInnoScriptBaseFileDir {
public:
    TInnoScriptIcon();
    static QString Header() { return QStringLiteral("[Icons]"); }
    static bool IsEntryLine(const QString& line);
    QString SectionName() const override { return Header(); }
    QString IconSource() const override { return Filename(); }

    QString Name() const { return GetIndexedParameter(12); }
    void SetName(const QString& v) { SetIndexedParameter(12, v); }
    QString Filename() const { return GetIndexedParameter(27); }
    void SetFilename(const QString& v) { SetIndexedParameter(27, v); }
    QString Parameters() const { return GetIndexedParameter(21); }
    void SetParameters(const QString& v) { SetIndexedParameter(21, v); }
    QString WorkingDir() const { return GetIndexedParameter(22); }
    void SetWorkingDir(const QString& v) { SetIndexedParameter(22, v); }
    QString IconFilename() const { return GetIndexedParameter(23); }
    void SetIconFilename(const QString& v) { SetIndexedParameter(23, v); }
    QString IconIndex() const { return GetIndexedParameter(24); }
    void SetIconIndex(const QString& v) { SetIndexedParameter(24, v); }
    QString Comment() const { return GetIndexedParameter(25); }
    void SetComment(const QString& v) { SetIndexedParameter(25, v); }
    QString HotKey() const { return GetIndexedParameter(26); }
    void SetHotKey(const QString& v) { SetIndexedParameter(26, v); }
    QString Flags() const { return GetIndexedParameter(3); }
    void SetFlags(const QString& v) { SetIndexedParameter(3, v); }
};

class TInnoScriptFiles : public TInnoTypedSectionList<TInnoCommonSectionComponentTaskList, TInnoScriptFile> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
    // Reloads, then lists DestDir + "\" + (DestName or FileName) of every entry.
    void PopulateDestFiles(QStringList& strings, QList<TInnoScriptFile*>* entries = nullptr);
    // The sources (defines replaced, quotes removed) that match no file or folder.
    // Relative sources are looked up in scriptDir.
    bool Verify(const QStringList& defines, QStringList& unknownFiles, const QString& scriptDir) const;
};

class TInnoScriptDirs : public TInnoTypedSectionList<TInnoCommonSectionComponentTaskList, TInnoScriptDir> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};

class TInnoScriptIcons : public TInnoTypedSectionList<TInnoCommonSectionComponentTaskList, TInnoScriptIcon> {
public:
    using TInnoTypedSectionList::TInnoTypedSectionList;
};
