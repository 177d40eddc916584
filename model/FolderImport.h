#pragma once

#include "model/SectionListItem.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// What to add for a folder: the folder itself as a [Dirs] entry, its sub-folders as [Dirs]
// entries (and their files), its files as [Files] entries matching the wildcard.
struct TAddDirectoryOptions {
    bool addDirs = true;
    bool addSubDirs = true;
    bool addFiles = true;
    QString wildcard = QStringLiteral("*.*");
};

struct TFolderImport {
    // Every [Dirs] entry before the first [Files] entry.
    std::vector<std::unique_ptr<TInnoSectionListItem>> entries;
    // Folders that could not be read or were reached again through a link.
    QStringList problems;
};

// The entries for a folder tree: the folder and its sub-folders at any depth (depth first, by
// name, hidden ones left out) installed under {app} as the folder's own name and below, each file
// with its folder as DestDir (ending in "\"). sourceOf writes a host file path as the Source the
// script holds. A folder reached again through a symbolic link is listed once.
TFolderImport ImportFolder(const QString& folder, const TAddDirectoryOptions& options,
                           const std::function<QString(const QString& hostPath)>& sourceOf);
