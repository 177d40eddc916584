#pragma once

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;

// "About Corvane": the program's version and build, the versions of Qt, QScintilla, Wine and of
// the Inno Setup in the compiler folder, and the product's web pages. Wine is asked while the
// window is already shown.
class TfrmAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(const QString& compilerDir, QWidget* parent = nullptr);

    QLabel* lblVersion;
    QLabel* lblBuild;
    QLabel* lblQtVersion;
    QLabel* lblQScintillaVersion;
    QLabel* lblLicence;
    QLabel* lblWineVersion;
    QLabel* lblInnoSetupVersion;
    QLabel* lblLinks;

Q_SIGNALS:
    void LinkRequested(const QUrl& url);
    // Wine's answer has arrived and is shown.
    void WineVersionShown();
};

// Shows the About box modally; its links go to openLink.
void ExecuteAbout(const QString& compilerDir, const std::function<void(const QUrl&)>& openLink,
                  QWidget* parent = nullptr);
