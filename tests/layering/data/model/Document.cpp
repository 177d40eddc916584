// Upward through a relative path: refused. Uses the cycle below without being on it.
#include "../mainwindow/High.h"
#include "model/Lines.h"
