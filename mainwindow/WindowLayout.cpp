#include "mainwindow/WindowLayout.h"

#include "editors/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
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

const QString kSection = QStringLiteral("frmMain");

QRect onVisibleScreen(const QRect& window)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return window;
    return TWindowLayout::KeptOnScreen(window, screens, primary->availableGeometry());
}

} // namespace

void TWindowLayout::Restore(QWidget& w, const TLayoutPanes& p) const
{
    if (!FActive)
        return;
    const TIniDocument ini = ReadFormsFile(FFile);
    const auto number = [&](const char* key) { return ini.ReadInteger(kSection, QLatin1String(key), 0); };
    if (!ini.HasKey(kSection, QStringLiteral("Width")))
        return;
    const QRect normal(number("Left"), number("Top"), number("Width"), number("Height"));
    // The keys hold the client area, as Save writes it. setGeometry places the client area;
    // move() would put the frame there and the window would creep by the frame at each start.
    if (normal.width() > 0 && normal.height() > 0)
        w.setGeometry(onVisibleScreen(normal));
    setPaneSize(p.navBarSplitter, p.navBar, number("NavBarWidth"));
    setPaneSize(p.codeSplitter, p.functionList, number("FunctionListWidth"));
    setPaneSize(p.scriptSplitter, p.sectionsPanel, number("SectionsPanelWidth"));
    setPaneSize(p.sectionsSplitter, p.sectionList, number("SectionListHeight"));
    const QString state = ini.Value(kSection, QStringLiteral("State"));
    if (state == QLatin1String("maximized"))
        w.setWindowState(w.windowState() | Qt::WindowMaximized);
    else if (state == QLatin1String("minimized"))
        w.setWindowState(w.windowState() | Qt::WindowMinimized);
}

void TWindowLayout::Save(const QWidget& w, const TLayoutPanes& p) const
{
    if (!FActive)
        return;
    TIniDocument ini = ReadFormsFile(FFile);
    const auto setNumber = [&](const char* key, int value) { ini.WriteInteger(kSection, QLatin1String(key), value); };
    const QRect normal = w.normalGeometry().isValid() ? w.normalGeometry() : w.geometry();
    setNumber("Left", normal.left());
    setNumber("Top", normal.top());
    setNumber("Width", normal.width());
    setNumber("Height", normal.height());
    ini.SetValue(kSection, QStringLiteral("State"), w.isMaximized()   ? QStringLiteral("maximized")
                                                    : w.isMinimized() ? QStringLiteral("minimized")
                                                                      : QStringLiteral("normal"));
    setNumber("NavBarWidth", paneSize(p.navBarSplitter, p.navBar));
    setNumber("FunctionListWidth", paneSize(p.codeSplitter, p.functionList));
    setNumber("SectionsPanelWidth", paneSize(p.scriptSplitter, p.sectionsPanel));
    setNumber("SectionListHeight", paneSize(p.sectionsSplitter, p.sectionList));
    ini.SaveToFile(FFile);
}

QRect TWindowLayout::KeptOnScreen(const QRect& window, const QList<QRect>& screens, const QRect& primary)
{
    // Enough to see the window and take hold of it.
    const int minVisible = 48;
    for (const QRect& screen : screens) {
        const QRect shown = screen.intersected(window);
        if (!shown.isEmpty() && shown.width() >= std::min(minVisible, window.width())
            && shown.height() >= std::min(minVisible, window.height()))
            return window;
    }
    const QSize size = window.size().boundedTo(primary.size());
    return {primary.left() + (primary.width() - size.width()) / 2, primary.top() + (primary.height() - size.height()) / 2,
            size.width(), size.height()};
}
