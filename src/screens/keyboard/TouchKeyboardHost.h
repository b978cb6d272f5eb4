#pragma once

#include <QObject>
#include <QPointer>

class QWidget;
class TTouchKeyboard;

// Shows the on-screen keyboard while a text field has the focus, unless the setting
// "TouchKeyboard" is off (a till with a keyboard of its own): at the bottom of the screen, or
// at its top when the field would be under it. Fields with a keypad of their own (property
// "ownKeypad") get none; fields for numbers (property "numericKeyboard") start with digits.
class TTouchKeyboardHost : public QObject {
    Q_OBJECT
public:
    explicit TTouchKeyboardHost(QObject* aParent = nullptr);
    ~TTouchKeyboardHost() override;

    // The keyboard shown now; none while hidden.
    TTouchKeyboard* Keyboard() const;

private:
    void FocusChanged(QWidget* aOld, QWidget* aNow);
    void ShowFor(QWidget* aField);
    void Hide();

    QPointer<TTouchKeyboard> fKeyboard;
    QPointer<QWidget> fField;        // the field it types into
    QPointer<QWidget> fDismissedFor; // "Skrýt" was pressed while this field had the focus
};

// Whether the widget takes typed text that the on-screen keyboard should offer to type.
bool WantsTouchKeyboard(const QWidget* aWidget);
