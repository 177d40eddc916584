// Downward and within the folder: kept.
#include "mainwindow/High.h"
#include "platform/Base.h"
#include "language/ui/Lexer.h"
