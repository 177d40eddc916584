#include "editors/VersionMenus.h"

#include <QMenu>

QString WindowsVersionsText()
{
    return QStringLiteral(
        "[Windows 95]\n"
        "Windows 95=4.0.950\n"
        "Windows 95 OSR 2 & OSR 2.1=4.0.1111\n"
        "Windows 95 OSR 2.5=4.0.1212\n"
        "[Windows 98]\n"
        "Windows 98=4.10.1998\n"
        "Windows 98 SE=4.10.2222\n"
        "[Windows ME]\n"
        "Windows Me=4.90.3000\n");
}

QString WindowsNTVersionsText()
{
    QString text = QStringLiteral("[Windows NT 4.0]\nWindows NT 4.0=4.0.1381\n");
    for (int sp = 1; sp <= 6; ++sp)
        text += QStringLiteral("Windows NT 4.0 SP%1=4.0.1381sp%1\n").arg(sp);
    text += QStringLiteral("[Windows 2000]\nWindows 2000=5.0.2195\n");
    for (int sp = 1; sp <= 3; ++sp)
        text += QStringLiteral("Windows 2000 SP %1=5.0.2195sp%1\n").arg(sp);
    text += QStringLiteral(
        "[Windows XP]\n"
        "Windows XP=5.1.2600\n"
        "Windows XP SP 1=5.1.2600sp1\n"
        "Windows XP x64 Edition (AMD64/EM64T)=5.2.3790\n"
        "Windows XP 64-Bit Edition Version 2002 (Itanium) =5.1.2600\n"
        "Windows XP 64-Bit Edition Version 2003 (Itanium) =5.2.3790\n"
        "[Windows Vista]\n"
        "Windows Vista=6.0.6000\n"
        "Windows Vista SP 1=6.0.6001sp1\n"
        "Windows Vista SP 2=6.0.6001sp2\n"
        "[Windows 7]\n"
        "Windows 7=6.1.7600\n"
        "[Windows Server 2003]\n"
        "Windows Server 2003=5.2.3790\n"
        "Windows Server 2003 SP 1=5.2.3790sp1\n"
        "Windows Server 2003 SP 2=5.2.3790sp2\n"
        "[Windows Server 2008]\n"
        "Windows Server 2008=6.0.6001\n"
        "Windows Server 2008 R2=6.1.7600\n");
    return text;
}

void BuildVersionMenu(QMenu* menu, const QString& iniText)
{
    menu->clear();
    // Read by hand rather than as an INI file, whose reader trims the names: some captions end
    // in a blank.
    QMenu* sub = nullptr;
    for (const QString& line : iniText.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            sub = menu->addMenu(line.mid(1, line.size() - 2));
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!sub || eq <= 0)
            continue;
        QString caption = line.left(eq);
        const QString value = line.mid(eq + 1);
        QAction* item = sub->addAction(caption.replace(QLatin1Char('&'), QLatin1String("&&")));
        item->setData(value);
        item->setToolTip(value);
        item->setStatusTip(value);
    }
}
