#pragma once

#include <QString>

class QWidget;

// The white band at the top of the update and About windows: a bold title and a line below it.
QWidget* MakeTitleBand(const QString& title, const QString& subtitle);
