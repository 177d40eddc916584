#pragma once

#include <QList>
#include <QString>

class TIniDocument;

// How one kind of token looks: colours as the preferences store them (red + green*256 +
// blue*65536, or kColorNone for the editor's own colour) and a font style made of the flags below.
constexpr int kColorNone = 0x1FFFFFFF;
constexpr int ColorCode(int red, int green, int blue)
{
    return red + green * 256 + blue * 65536;
}

enum THighlightFontStyle : int {
    fsBold = 1,
    fsItalic = 2,
    fsUnderline = 4,
    fsStrikeOut = 8,
};

struct THighlightAttribute {
    QString StorageName;  // the section name in an attribute file
    QString FriendlyName; // what the preferences show
    int Foreground = kColorNone;
    int Background = kColorNone;
    int Style = 0;

    bool operator==(const THighlightAttribute&) const = default;
};

// The attributes of one highlighter, in the order it registers them.
using THighlightAttributes = QList<THighlightAttribute>;

// An attribute file holds one section per attribute, named by its storage name, with the keys
// "Background", "Foreground" (colour codes in decimal) and "Style" (the sum of the style flags).
// Loading takes only the keys a section holds; attributes without a section stay as they are.
// A prefix puts each section under the name prefix + storage name, so that the attributes of two
// highlighters that share storage names can stand in one file.
void LoadHighlightAttributes(THighlightAttributes& attributes, const TIniDocument& ini, const QString& prefix = {});
void SaveHighlightAttributes(const THighlightAttributes& attributes, TIniDocument& ini, const QString& prefix = {});

// The same on a file. Loading a file that does not exist changes nothing; saving keeps the
// file's other sections. Both throw ECorvaneError when the file cannot be read or written.
void LoadHighlightAttributes(THighlightAttributes& attributes, const QString& path);
void SaveHighlightAttributes(const THighlightAttributes& attributes, const QString& path);
