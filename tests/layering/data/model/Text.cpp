// ...and the text rules the lines: a cycle.
#include "model/Text.h"
#include "model/Lines.h"
