#pragma once

#include <QString>

#include <memory>

class TInnoScript;

// One opened #include file: its own document, which keeps the file's encoding and every line's
// break and is written through a safe save like the script.
class TIncludeDocument {
public:
    TIncludeDocument();
    ~TIncludeDocument();
    TIncludeDocument(const TIncludeDocument&) = delete;
    TIncludeDocument& operator=(const TIncludeDocument&) = delete;

    TInnoScript& Document() const { return *FDocument; }
    QString Filename() const { return FFilename; }
    // Loads the file and records its time; the include is then unchanged. Throws ECorvaneError
    // (the include keeps what it held) when the file cannot be read or does not hold text.
    void Load(const QString& file);
    // Loads the file again, dropping the changes held.
    void Reload() { Load(FFilename); }
    // Bytes that did not decode cleanly, in a sentence for the user (empty when none).
    QString LoadProblem() const;

    // The text held differs from the file.
    bool Changed() const;
    void SetChanged(bool changed);
    // Writes the text to the file and records its time. Throws ECorvaneError.
    void Save();
    // The file exists and another program wrote it since it was loaded or saved.
    bool ModifiedExternally() const;

private:
    QString FFilename;
    std::unique_ptr<TInnoScript> FDocument;
};
