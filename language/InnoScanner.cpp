/*
 * Splits one line of an installer script, outside its Pascal part, into highlighter tokens, one
 * call of Next at a time. Next reads the byte at FPos and picks a kind from it. For the longer
 * forms it hands off to ScanString, ScanComment, ScanBrace or ScanWord, each of which returns the
 * end offset. Next then stores start, length and kind and moves FPos to that end. Words are
 * classified through one shared word table built on first use. Besides FPos, the only state is
 * FFirstNonBlank: the constructor fixes it, and Next reads it to decide whether a semicolon opens
 * a comment.
 */
#include "language/InnoScanner.h"

#include "language/Utf8Char.h"
#include "language/WordTable.h"

namespace {

// The words the script highlighter knows, as comma-separated lists.
const char* const kKeyWords =
    "adminprivilegesrequired, allownoicons, allowrootdirectory, allowuncpath, "
    "alwayscreateuninstallicon, alwaysrestart, alwaysshowcomponentslist, alwaysshowdironreadypage, "
    "alwaysshowgrouponreadypage, alwaysusepersonalgroup, appcopyright, appid, appmutex, appname, "
    "apppublisher, apppublisherurl, appsupporturl, appupdatesurl, appvername, appversion, attribs, "
    "backcolor, backcolor2, backcolordirection, backsolid, bits, changesassociations, check, "
    "codefile, comment, components, compression, compresslevel, copymode, createappdir, "
    "createuninstallregkey, defaultdirname, defaultgroupname, description, destdir, destname, "
    "direxistswarning, disableappenddir, disabledirexistswarning, disabledirpage, "
    "disablefinishedpage, disableprogramgrouppage, disablereadymemo, disablereadypage, "
    "disablestartupprompt, diskclustersize, disksize, diskspacemblabel, diskspanning, "
    "dontmergeduplicatefiles, enabledirdoesntexistwarning, extradiskspacerequired, filename, flags, "
    "flatcomponentslist, fontinstall, groupdescription, hotkey, iconfilename, iconindex, "
    "infoafterfile, infobeforefile, installmode, internalcompresslevel, key, licensefile, "
    "messagesfile, minversion, name, onlybelowversion, outputbasefilename, outputdir, "
    "overwriteuninstregentries, parameters, password, reservebytes, root, runonceid, section, "
    "showcomponentsizes, source, sourcedir, statusmsg, subkey, tasks, type, types, "
    "uninstalldisplayicon, uninstalldisplayname, uninstallfilesdir, uninstalliconname, "
    "uninstalllogmode, uninstallstyle, uninstallable, updateuninstalllogappname, usepreviousappdir, "
    "usepreviousgroup, useprevioustasks, useprevioussetuptype, usesetupldr, valuedata, valuename, "
    "valuetype, windowresizable, windowshowcaption, windowstartmaximized, windowvisible, "
    "wizardimagebackcolor, wizardimagefile, wizardsmallimagefile, wizardstyle, workingdir, "
    "solidcompression, showlanguagedialog, versioninfoversion, versioninfocompany, "
    "versioninfodescription, versioninfocopyright, privilegesrequired, wizardimagestretch, "
    "setupiconfile, restartifneededbyrun, allowcancelduringinstall, timestampsinutc, "
    "timestamprounding, touchdate, touchtime, changesenvironment, appenddefaultdirname, encryption, "
    "mergeduplicatefiles, outputmanifestfile, setuplogging, signtool, compressionthreads, "
    "diskslicesize, slicesperdisk, languagedetectionmethod, showtaskstreelines, "
    "terminalservicesaware, showundisplayablelanguages, AppendDefaultGroupName, "
    "UninstallRestartComputer, AppModifyPath, AppComments, AppContact, AppReadmeFile, "
    "AppSupportPhone, UserInfoPage, UsePreviousUserInfo, DefaultUserInfoName, DefaultUserInfoOrg, "
    "DefaultUserInfoSerial, VersionInfoTextVersion, VersionInfoProductName, "
    "VersionInfoProductVersion, SignedUninstaller, permissions, logfile, logfileoverwrite, "
    "architecturesallowed, architecturesinstallin64bitmode, disablewelcomepage";

const char* const kParameterWords =
    "hkcc, hkcr, hkcu, hklm, hku, alwaysoverwrite, alwaysskipifsameorolder, append, binary, classic, "
    "closeonexit, comparetimestampalso, confirmoverwrite, createkeyifdoesntexist, "
    "createonlyiffileexists, createvalueifdoesntexist, deleteafterinstall, deletekey, deletevalue, "
    "dirifempty, dontcloseonexit, dontcreatekey, disablenouninstallwarning, dword, exclusive, "
    "expandsz, external, files, filesandordirs, fixed, fontisnttruetype, iscustom, isreadme, modern, "
    "multisz, new, noerror, none, normal, nowait, onlyifdestfileexists, onlyifdoesntexist, overwrite, "
    "overwritereadonly, postinstall, preservestringtype, regserver, regtypelib, restart, "
    "restartreplace, runmaximized, runminimized, sharedfile, shellexec, showcheckbox, "
    "skipifnotsilent, skipifsilent, silent, skipifdoesntexist, skipifsourcedoesntexist, unchecked, "
    "uninsalwaysuninstall, uninsclearvalue, uninsdeleteentry, uninsdeletekey, uninsdeletekeyifempty, "
    "uninsdeletesection, uninsdeletesectionifempty, uninsdeletevalue, uninsneveruninstall, "
    "useapppaths, verysilent, waituntilidle, promptifolder, comparetimestamp, IgnoreVersion, "
    "recursesubdirs, noregerror, uninsrestartdelete, dontcopy, uninsremovereadonly, "
    "sortfilesbyextension, touch, replacesameversion, noencryption, nocompression, "
    "dontverifychecksum, uninsnosharedfileprompt, createallsubdirs, 32bit, 64bit";

// Kept apart from both lists so that ScanWord can decide the kind of this word from what follows
// it on the line.
const char* const kKeyOrParameterWords = "string";

const TWordTable& keywords()
{
    // Built once, on the first call, as a function-local static. Each word carries its
    // TInnoTokenKind as an int, which Lookup hands back, or the given default when the word is
    // absent.
    static const TWordTable table = [] {
        TWordTable t;
        t.Add(kKeyWords, int(TInnoTokenKind::tkKey));
        t.Add(kParameterWords, int(TInnoTokenKind::tkParameter));
        t.Add(kKeyOrParameterWords, int(TInnoTokenKind::tkKeyOrParameter));
        return t;
    }();
    return table;
}

} // namespace

TInnoScanner::TInnoScanner(QByteArrayView line)
    : FLine(reinterpret_cast<const unsigned char*>(line.data()))
    , FLength(int(line.size()))
{
    FFirstNonBlank = 0;
    // Every byte up to and including the space is skipped, so line breaks and control bytes count
    // as blanks too. A blank or empty line leaves FFirstNonBlank at FLength.
    while (FFirstNonBlank < FLength && FLine[FFirstNonBlank] <= ' ')
        ++FFirstNonBlank;
}

TInnoTokenKind TInnoScanner::KeywordKind(QByteArrayView word)
{
    // Uses the same table and default as ScanWord, so a word classifies here as it would inside a
    // line, except that tkKeyOrParameter is returned as is rather than resolved from its context.
    return TInnoTokenKind(keywords().Lookup(word, int(TInnoTokenKind::tkIdentifier)));
}

bool TInnoScanner::AtLineEnd(int pos) const
{
    // The end of the view and any byte language::IsLineBreak accepts are treated alike. Scans of
    // strings, comments and constants therefore stop before the line break and leave it to Next as
    // a space token.
    return pos >= FLength || language::IsLineBreak(FLine[pos]);
}

bool TInnoScanner::Next(TInnoToken& token)
{
    using K = TInnoTokenKind;
    const int pos = FPos;
    // Every branch below sets end past pos, so each call consumes at least one byte and a caller
    // looping on Next always reaches the end.
    if (pos >= FLength)
        return false;
    const unsigned char c = FLine[pos];
    int end = pos + 1;
    // Bytes that no case claims stay one-byte tkUnknown tokens, as do a semicolon after other text
    // and a '[' that is not the first byte of the line.
    K kind = K::tkUnknown;
    switch (c) {
    case 0:
        kind = K::tkNull;
        break;
    case '\n':
        kind = K::tkSpace;
        break;
    case '\r':
        kind = K::tkSpace;
        // A CR LF pair becomes a single space token of two bytes.
        if (end < FLength && FLine[end] == '\n')
            ++end;
        break;
    case '"':
        kind = K::tkString;
        end = ScanString(pos);
        break;
    case '#':
        kind = K::tkISPP;
        // An inline preprocessor word is '#' plus the letters and digits after it, so '#define' is
        // one token and a lone '#' is one byte.
        while (!AtLineEnd(end) && (language::IsAsciiLetter(FLine[end]) || language::IsDigit(FLine[end])))
            ++end;
        break;
    case '(':
    case ')':
    case ',':
    case ':':
        kind = K::tkSymbol;
        break;
    case '}':
        kind = K::tkConstant;
        break;
    case '/':
        if (end < FLength && FLine[end] == '*') {
            kind = K::tkComment;
            end = ScanComment(pos);
        } else {
            kind = K::tkSymbol;
        }
        break;
    case ';':
        // A semicolon after other text separates parameters; as the first text, or anywhere on a
        // preprocessor line, it opens a comment.
        if (FLine[0] == '#' || FFirstNonBlank >= pos) {
            // Example: in '  ; note' FFirstNonBlank is 2 and pos is 2, so the rest of the line is
            // a comment. In 'Flags: a; b' FFirstNonBlank is 0, so the semicolon stays a one-byte
            // token.
            kind = K::tkComment;
            while (!AtLineEnd(end))
                ++end;
        }
        break;
    case '=':
        // The value of a name=value line, up to a constant or past a semicolon.
        kind = K::tkString;
        // Example: 'Name=abc{app}' yields '=abc' as a string and leaves '{app}' to ScanBrace.
        // 'X=a;b' yields '=a;', semicolon included, and 'b' is scanned afresh.
        while (!AtLineEnd(end) && FLine[end] != '{') {
            if (FLine[end++] == ';')
                break;
        }
        break;
    case '[':
        // A section header counts only when '[' is the very first byte. The token runs through the
        // first ']', or to the line break when there is none.
        if (pos == 0) {
            kind = K::tkSection;
            while (!AtLineEnd(end)) {
                if (FLine[end++] == ']')
                    break;
            }
        }
        break;
    case '{':
        end = ScanBrace(pos, kind);
        break;
    default:
        if (c <= ' ') {
            kind = K::tkSpace;
            while (!AtLineEnd(end) && FLine[end] <= ' ')
                ++end;
        } else if (language::IsDigit(c)) {
            kind = K::tkNumber;
            while (end < FLength && language::IsDigit(FLine[end]))
                ++end;
        } else if (language::IsAsciiLetter(c) || c == '_') {
            end = ScanWord(pos, kind);
        } else if (c >= 0x80) {
            // A multi-byte character becomes one tkUnknown token, as long as Utf8CharLength
            // reports for the bytes that are left.
            end = pos + language::Utf8CharLength(FLine + pos, FLength - pos);
        }
        break;
    }
    token.start = pos;
    token.length = end - pos;
    token.kind = kind;
    FPos = end;
    return true;
}

int TInnoScanner::ScanString(int pos) const
{
    // Stops just past the closing quote, or at the line break when the string is left open.
    int end = pos + 1;
    while (!AtLineEnd(end)) {
        if (FLine[end++] == '"') {
            // Example: in '"a""b"' the doubled quote is stepped over and the token spans all six
            // bytes.
            if (end < FLength && FLine[end] == '"')
                ++end; // a doubled quote stands for one
            else
                break;
        }
    }
    return end;
}

int TInnoScanner::ScanComment(int pos) const
{
    // The star of the opening counts, so "/*/" is already a whole comment.
    int end = pos + 2;
    while (!AtLineEnd(end)) {
        // The test looks at the byte before the slash, so the star that opened the comment may
        // also close it.
        if (FLine[end] == '/' && FLine[end - 1] == '*')
            return end + 1;
        ++end;
    }
    return end;
}

int TInnoScanner::ScanBrace(int pos, TInnoTokenKind& kind) const
{
    int end = pos + 1;
    // '{{' outside a constant is taken as two bytes of tkUnknown.
    if (end < FLength && FLine[end] == '{') {
        kind = TInnoTokenKind::tkUnknown; // an escaped brace
        return end + 1;
    }
    // '{$' marks a compiler directive; both kinds are scanned the same way below.
    kind = end < FLength && FLine[end] == '$' ? TInnoTokenKind::tkCompilerDirective : TInnoTokenKind::tkConstant;
    // Constants nest ({code:Name|{app}}); a doubled brace inside is an escaped one.
    int depth = 1;
    // lastOpen remembers the last brace that raised depth, so a second '{' right after it cancels
    // that raise instead of nesting again. Example: in '{code:Name|{app}}' depth goes to 2 at
    // '{app', back to 1 at the first '}', and to 0 at the second, which ends the token.
    int lastOpen = -1;
    while (!AtLineEnd(end)) {
        const unsigned char c = FLine[end];
        // A '#' ends the constant just before itself, which leaves it for Next to scan as a
        // preprocessor token.
        if (c == '#')
            return end;
        if (c == '{') {
            if (lastOpen == end - 1) {
                --depth;
            } else {
                ++depth;
                lastOpen = end;
            }
        } else if (c == '}' && --depth == 0) {
            return end + 1;
        }
        ++end;
    }
    // An unclosed constant runs to the line break.
    return end;
}

int TInnoScanner::ScanWord(int pos, TInnoTokenKind& kind) const
{
    int end = pos + 1;
    // After the first byte, the word takes whatever IsIdentChar accepts, and its whole length goes
    // to the lookup.
    while (end < FLength && language::IsIdentChar(FLine[end]))
        ++end;
    kind = TInnoTokenKind(keywords().Lookup(reinterpret_cast<const char*>(FLine + pos), end - pos,
                                            int(TInnoTokenKind::tkIdentifier)));
    if (kind == TInnoTokenKind::tkKeyOrParameter) {
        // "string" names a parameter before a colon and is a value elsewhere.
        int next = end;
        // Example: in 'String : x' the spaces are skipped, a colon follows and the word becomes
        // tkKey. In 'Type: string' nothing follows the word, so it becomes tkParameter.
        while (next < FLength && (FLine[next] == ' ' || FLine[next] == '\t'))
            ++next;
        kind = next < FLength && FLine[next] == ':' ? TInnoTokenKind::tkKey : TInnoTokenKind::tkParameter;
    }
    return end;
}
