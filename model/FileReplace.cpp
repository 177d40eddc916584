#include "model/FileReplace.h"

#include "model/InnoScript.h"

#include <algorithm>

TReplaceOutcome ApplyReplacements(TInnoScript& document, QList<TReplacement> replacements)
{
    TReplaceOutcome outcome;
    std::sort(replacements.begin(), replacements.end(), [](const TReplacement& a, const TReplacement& b) {
        return a.match.line != b.match.line ? a.match.line < b.match.line : a.match.column < b.match.column;
    });
    TScriptLines& lines = document.Script();
    // Each line's new text, built from its replacements right to left, top to bottom.
    struct TLineEdit {
        int line;
        QString text;
        QList<TTextMatch> placed; // columns in the new text
        TScriptLineList pieces;   // the lines it becomes
    };
    QList<TLineEdit> edits;
    for (qsizetype i = 0; i < replacements.size();) {
        const int line = replacements[i].match.line;
        qsizetype next = i;
        while (next < replacements.size() && replacements[next].match.line == line)
            ++next;
        // The line must still be the one the matches were found in.
        const bool current = line >= 0 && line < lines.count() && lines.at(line) == replacements[i].match.lineText;
        if (!current) {
            outcome.skipped += int(next - i);
            i = next;
            continue;
        }
        TLineEdit edit{line, lines.at(line), {}, {}};
        int shift = 0;
        int end = 0;
        for (qsizetype k = i; k < next; ++k) {
            const TReplacement& r = replacements[k];
            if (r.match.column < end || r.match.column + r.match.length > edit.text.size() - shift) {
                ++outcome.skipped; // overlapping the one before, or past the line's end
                continue;
            }
            edit.text.replace(r.match.column + shift, r.match.length, r.newText);
            edit.placed.append({line, r.match.column + shift, int(r.newText.size()), {}});
            shift += int(r.newText.size()) - r.match.length;
            end = r.match.column + r.match.length;
            ++outcome.replaced;
        }
        const TLineBreak brk = lines.lineBreakAt(line);
        edit.pieces = TScriptLines::splitLines(brk == TLineBreak::None ? edit.text : edit.text + LineBreakText(brk));
        if (edit.pieces.isEmpty())
            edit.pieces.append({QString(), brk});
        if (edit.pieces.size() > 1)
            edit.placed.clear(); // a split line: its pieces are no one match's line
        edits.append(edit);
        i = next;
    }
    if (outcome.replaced == 0)
        return outcome;
    // Bottom up, so the indexes of the lines above stay as found; each line's place in the new
    // text counts the lines the ones above it split into.
    document.BeginEdit();
    for (auto edit = edits.crbegin(); edit != edits.crend(); ++edit)
        if (edit->pieces.size() > 1 || lines.at(edit->line) != edit->text)
            lines.replaceLines(edit->line, 1, edit->pieces);
    document.EndEdit();
    int added = 0;
    for (const TLineEdit& edit : edits) {
        const QString text = lines.at(edit.line + added);
        for (TTextMatch placed : edit.placed) {
            placed.line += added;
            placed.lineText = text;
            outcome.placed.append(placed);
        }
        added += int(edit.pieces.size()) - 1;
    }
    return outcome;
}
