#pragma once

class QLabel;
class QWidget;

// The white panel at the top of a dialog with its bold title and the subtitle below it; the texts
// are shown as written (no accelerator characters).
QWidget* NewTitlePanel(QWidget* parent, QLabel*& title, QLabel*& subtitle);
