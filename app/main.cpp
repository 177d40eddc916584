#include "model/InnoScript.h"
#include "platform/CorvaneError.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvane"));
    QApplication::setApplicationVersion(QStringLiteral(CORVANE_VERSION));

    TInnoScript script;
    QMainWindow window;
    auto* text = new QPlainTextEdit(&window);
    text->setReadOnly(true);
    window.setCentralWidget(text);
    window.setWindowTitle(QStringLiteral("Corvane"));
    window.resize(900, 650);
    window.show();

    const QStringList args = app.arguments();
    if (args.size() > 1) {
        try {
            script.LoadFromFile(args.at(1));
            text->setPlainText(script.Script().toStringList().join(QLatin1Char('\n')));
            window.setWindowTitle(QStringLiteral("Corvane - %1").arg(script.Filename()));
        } catch (const ECorvaneError& e) {
            QMessageBox::critical(&window, QStringLiteral("Corvane"), e.message());
        }
    }
    return app.exec();
}
