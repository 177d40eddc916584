#pragma once

#include <QList>
#include <QString>

// The sixteen section pages in navigation order.
enum class TPageId {
    pageScript,
    pageFiles,
    pageIconsGroups,
    pageIniFiles,
    pageRegistry,
    pageMessages,
    pageCustomMessages,
    pageTypes,
    pageComponents,
    pageTasks,
    pageLanguages,
    pageCode,
    pageInstallActions,
    pageUninstallActions,
    pagePreCompile,
    pagePostCompile,
};

struct TPageInfo {
    TPageId id;
    QString navName;     // optPanel1 ...
    QString navCaption;  // as stored: two leading blanks, "&&" for "&"
    int tag;             // selects the page; 13 is unused
    QString pageName;    // pageScript ...
    QString pageCaption; // the page menu's caption
    QString pageTitle;   // the header's title
    QString listName;    // empty for the two text pages
};

// The navigation order.
const QList<TPageInfo>& PageTable();
const TPageInfo& PageInfo(TPageId id);
// The page a navigation tag selects; false for a tag outside the table.
bool PageOfTag(int tag, TPageId& id);
// "&&" made "&" (how a caption is shown).
QString ShownCaption(const QString& stored);
