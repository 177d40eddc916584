#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// An INI text held in memory: sections in file order, each with its key=value lines in order.
// Section names in square brackets, comment lines beginning with ";", names matched without
// regard to case. Lines outside any section are ignored.
class TIniDocument {
public:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        QList<Entry> entries;
    };

    static TIniDocument FromText(const QString& text);
    // Reads the file (byte-order mark respected); throws ECorvaneError when it cannot be read.
    static TIniDocument FromFile(const QString& path);

    const QList<Section>& Sections() const { return FSections; }
    QStringList SectionNames() const;
    bool HasSection(const QString& section) const;
    bool HasKey(const QString& section, const QString& key) const;
    QString Value(const QString& section, const QString& key, const QString& defaultValue = {}) const;

private:
    const Section* FindSection(const QString& name) const;

    QList<Section> FSections;
};
