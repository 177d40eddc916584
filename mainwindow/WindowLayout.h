#pragma once

#include <QList>
#include <QRect>
#include <QString>

class QSplitter;
class QWidget;

// The main window's panes whose sizes the layout keeps, each with the splitter that holds it.
struct TLayoutPanes {
    QSplitter* navBarSplitter;
    QWidget* navBar;
    QSplitter* codeSplitter;
    QWidget* functionList; // of the [Code] page
    QSplitter* scriptSplitter;
    QWidget* sectionsPanel; // beside the script editor
    QSplitter* sectionsSplitter;
    QWidget* sectionList;
};

// The main window's saved layout in "forms.ini" under "frmMain": the client area of its normal
// state (Left, Top, Width, Height, without the frame), its state and the sizes of the navigation
// bar, the [Code] function list, the panel beside the script editor and the section list.
class TWindowLayout {
public:
    explicit TWindowLayout(QString file) : FFile(std::move(file)) {}

    // Switched off, nothing is read or written ("/compile" mode).
    void SetActive(bool active) { FActive = active; }
    bool Active() const { return FActive; }

    void Restore(QWidget& window, const TLayoutPanes& panes) const;
    // Throws ECorvaneError when the file cannot be written; it is then left as it was.
    void Save(const QWidget& window, const TLayoutPanes& panes) const;

    // The window's place on screen: kept where it is while enough of it shows on one of the
    // screens' available areas, otherwise centred on the primary one (and shrunk to fit it).
    static QRect KeptOnScreen(const QRect& window, const QList<QRect>& screens, const QRect& primary);

private:
    QString FFile;
    bool FActive = true;
};
