#pragma once

#include <functional>

class QWidget;

// Runs shown each time the widget is shown, for as long as the widget lives.
void CallWhenShown(QWidget* widget, std::function<void()> shown);
