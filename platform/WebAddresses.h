#pragma once

#include <QString>

// The web pages the Help menu and the About and update windows open, and the address an Internet
// shortcut starts with.
namespace webaddress {

inline QString HomePage() { return QStringLiteral("https://corvane.org/"); }
inline QString FacebookPage() { return HomePage() + QStringLiteral("facebook_redirect.php"); }
inline QString HistoryPage() { return HomePage() + QStringLiteral("history.html"); }
inline QString KnowledgeBase() { return QStringLiteral("https://www.vincenzo.net/isxkb/"); }

} // namespace webaddress
