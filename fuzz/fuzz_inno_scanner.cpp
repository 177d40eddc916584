// The script highlighter's scanner on any bytes, line by line, and the whole-script tokeniser
// that switches to the [Code] scanner: the tokens cover every byte of each line once.
#include "fuzz/TokenCover.h"
#include "language/InnoScanner.h"
#include "language/ScriptTokenizer.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text = FuzzBytes(data, size);
    int state = ScriptTokenizer::kStartState;
    std::vector<TScriptToken> tokens;
    ForEachLine(text, [&](QByteArrayView line) {
        TInnoScanner scanner(line);
        CheckTokenCover<TInnoScanner, TInnoToken>(scanner, line.size());

        tokens.clear();
        state = ScriptTokenizer::TokenizeLine(line, state, tokens);
        qsizetype pos = 0;
        for (const TScriptToken& token : tokens) {
            FUZZ_CHECK(token.start == pos);
            FUZZ_CHECK(token.length > 0);
            pos += token.length;
        }
        FUZZ_CHECK(pos == line.size());
    });
    return 0;
}
