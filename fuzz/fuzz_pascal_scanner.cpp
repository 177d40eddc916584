// The [Code] highlighter's scanner on any bytes, line by line from the state the line before
// ended in: the tokens cover every byte once and the end state agrees with EndState.
#include "fuzz/TokenCover.h"
#include "language/PascalScanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the state the first line starts in and the script additions.
    if (size == 0)
        return 0;
    TPascalState state = TPascalState(data[0] % kPascalStateCount);
    const bool additions = (data[0] & 0x80) == 0;
    ForEachLine(FuzzBytes(data + 1, size - 1), [&](QByteArrayView line) {
        TPascalScanner scanner(line, state, additions);
        CheckTokenCover<TPascalScanner, TPascalToken>(scanner, line.size());
        const TPascalState end = scanner.State();
        FUZZ_CHECK(TPascalScanner::EndState(line, state, additions) == end);
        state = end;
    });
    return 0;
}
