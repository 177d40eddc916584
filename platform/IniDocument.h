#pragma once

#include "platform/TextFileCodec.h"

#include <QList>
#include <QString>
#include <QStringList>

// An INI text held in memory: sections in file order, each with its key=value lines in order.
// Section names in square brackets, names matched without regard to case; the first section or
// key of a name counts. Reading drops comment lines (";"), blank lines and lines outside any
// section; spaces around the first "=" go. A line without "=" inside a section is no key, but it
// stays in its place. Writing puts one blank line after each section, so a loaded and saved file
// keeps every section, key and such line in its place. A document whose section names, keys or
// values hold line breaks is written with them escaped and a first comment line saying so; only
// a file that opens with that line is read with escapes.
class TIniDocument {
public:
    struct Entry {
        QString key;
        QString value;
    };
    // A line without "=", written before the entry of index `before` (at the section's end when
    // no such entry exists, so that keys added later follow it).
    struct PlainLine {
        qsizetype before;
        QString text;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
        QList<PlainLine> plainLines;
    };

    static TIniDocument FromText(const QString& text);
    // Reads the file: a byte-order mark is respected; without one the text is UTF-8 when valid,
    // else ANSI. The document keeps that encoding for SaveToFile. Throws ECorvaneError when it
    // cannot be read.
    static TIniDocument FromFile(const QString& path);
    // As FromFile, but a file that does not exist reads as an empty document.
    static TIniDocument FromFileIfExists(const QString& path);

    const QList<Section>& Sections() const { return FSections; }
    QStringList SectionNames() const;
    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    QString Value(const QString& section, const QString& key, const QString& defaultValue = {}) const;

    // "0x"/"0X" starts a hexadecimal number (up to 32 bits, read as signed); anything that is
    // not a 32-bit number, or an absent key, gives the default.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer other than 0 is true; anything else as for ReadInteger.
    bool ReadBool(const QString& section, const QString& key, bool defaultValue) const;

    // A key keeps its place; a new key is appended to its section, a new section to the document.
    void SetValue(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);

    QString ToText() const;
    // Writes ToText through WriteWholeFile, so a failed write (a full disk too) leaves the old
    // file whole. A document
    // read from a file keeps its encoding and mark, so untouched values keep their bytes (a lone
    // UTF-16 surrogate too); an ANSI file holding a character without an ANSI form, and a new
    // document, are written as UTF-8 without a mark. Line breaks are always LF.
    // Throws ECorvaneError.
    void SaveToFile(const QString& path) const;

private:
    bool HasLineBreaks() const;
    const Section* FindSection(const QString& name) const;
    const Entry* FindEntry(const QString& section, const QString& key) const;

    QList<Section> FSections;
    TTextFormat::Encoding FEncoding = TTextFormat::Utf8;
};

// Reads an integer the way INI values are read (see TIniDocument::ReadInteger).
bool ParseIniInteger(const QString& text, int& value);
