#pragma once

#include <QPushButton>

// A colour picker over a stored colour code (see ColorFromCode): shows the colour as a swatch
// and opens the colour dialog when pressed. A system colour shows its current look.
class TColorCodeButton final : public QPushButton {
    Q_OBJECT
public:
    explicit TColorCodeButton(QWidget* parent = nullptr);

    int Code() const { return FCode; }
    // Shows the code without raising Changed.
    void SetCode(int code);

Q_SIGNALS:
    // The user picked a colour.
    void Changed(int code);

private:
    void Pick();

    int FCode = 0;
};
