// Upward: refused.
#include "mainwindow/High.h"
