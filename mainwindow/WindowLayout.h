#pragma once

#include <QString>

class TfrmMain;

// The main window's saved layout in "forms.ini" under "frmMain": position, size, state and the
// sizes of the navigation bar, the [Code] function list, the panel beside the script editor and
// the section list.
class TWindowLayout {
public:
    explicit TWindowLayout(QString file) : FFile(std::move(file)) {}

    // Switched off, nothing is read or written ("/compile" mode).
    void SetActive(bool active) { FActive = active; }
    bool Active() const { return FActive; }

    void Restore(TfrmMain& window) const;
    void Save(const TfrmMain& window) const;

private:
    QString FFile;
    bool FActive = true;
};
