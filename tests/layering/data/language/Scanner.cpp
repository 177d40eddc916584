// The UI half of its own folder is a higher layer: refused.
#include "language/ui/Lexer.h"
