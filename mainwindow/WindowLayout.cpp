#include "mainwindow/WindowLayout.h"

#include "mainwindow/MainWindow.h"
#include "mainwindow/NavigationBar.h"

#include <QListWidget>
#include <QSettings>
#include <QSplitter>

namespace {

// Sets the size of one pane of a splitter, giving the difference to its neighbour.
void setPaneSize(QSplitter* splitter, QWidget* pane, int size)
{
    const int index = splitter->indexOf(pane);
    if (index < 0 || size <= 0)
        return;
    QList<int> sizes = splitter->sizes();
    int total = 0;
    for (int s : sizes)
        total += s;
    if (total <= 0) {
        // Not laid out yet: sizes are taken as proportions until then.
        total = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
    }
    const int other = index == 0 ? 1 : 0;
    sizes.resize(splitter->count());
    const int rest = std::max(1, total - size);
    sizes[index] = size;
    sizes[other] = rest;
    splitter->setSizes(sizes);
}

int paneSize(const QSplitter* splitter, const QWidget* pane)
{
    const int index = splitter->indexOf(const_cast<QWidget*>(pane));
    return index < 0 ? 0 : splitter->sizes().value(index);
}

} // namespace

void TWindowLayout::Restore(TfrmMain& w) const
{
    if (!FActive)
        return;
    QSettings ini(FFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("frmMain"));
    if (!ini.contains(QStringLiteral("Width")))
        return;
    const QRect normal(ini.value(QStringLiteral("Left")).toInt(), ini.value(QStringLiteral("Top")).toInt(),
                       ini.value(QStringLiteral("Width")).toInt(), ini.value(QStringLiteral("Height")).toInt());
    if (normal.width() > 0 && normal.height() > 0) {
        w.move(normal.topLeft());
        w.resize(normal.size());
    }
    setPaneSize(w.splitNavBar, w.pnlNavBar, ini.value(QStringLiteral("NavBarWidth")).toInt());
    setPaneSize(w.splitCode, w.JvImageListBox1, ini.value(QStringLiteral("FunctionListWidth")).toInt());
    setPaneSize(w.splitScript, w.pnlInnoSectionsFunctions, ini.value(QStringLiteral("SectionsPanelWidth")).toInt());
    setPaneSize(w.splitSections, w.listInnoSections, ini.value(QStringLiteral("SectionListHeight")).toInt());
    const QString state = ini.value(QStringLiteral("State")).toString();
    if (state == QLatin1String("maximized"))
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
    else if (state == QLatin1String("minimized"))
        w.setWindowState(w.windowState() | Qt::WindowMinimized);
}

void TWindowLayout::Save(const TfrmMain& w) const
{
    if (!FActive)
        return;
    QSettings ini(FFile, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("frmMain"));
    const QRect normal = w.normalGeometry().isValid() ? w.normalGeometry() : w.geometry();
    ini.setValue(QStringLiteral("Left"), normal.left());
    ini.setValue(QStringLiteral("Top"), normal.top());
    ini.setValue(QStringLiteral("Width"), normal.width());
    ini.setValue(QStringLiteral("Height"), normal.height());
    ini.setValue(QStringLiteral("State"), w.isMaximized() ? QStringLiteral("maximized")
                                          : w.isMinimized() ? QStringLiteral("minimized")
                                                            : QStringLiteral("normal"));
    ini.setValue(QStringLiteral("NavBarWidth"), paneSize(w.splitNavBar, w.pnlNavBar));
    ini.setValue(QStringLiteral("FunctionListWidth"), paneSize(w.splitCode, w.JvImageListBox1));
    ini.setValue(QStringLiteral("SectionsPanelWidth"), paneSize(w.splitScript, w.pnlInnoSectionsFunctions));
    ini.setValue(QStringLiteral("SectionListHeight"), paneSize(w.splitSections, w.listInnoSections));
    ini.endGroup();
    ini.sync();
}
