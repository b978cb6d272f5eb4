#pragma once

#include "screens/keyboard/KeyboardLayout.h"

#include <QPointer>
#include <QWidget>
#include <vector>

class QGridLayout;
class TRestActionButton;

// The keyboard on the screen of a till without one: keys for a finger that type into its text
// field as a keyboard would; it never takes the focus itself.
class TTouchKeyboard : public QWidget {
    Q_OBJECT
public:
    explicit TTouchKeyboard(QWidget* aParent = nullptr);

    void SetTarget(QWidget* aField) { fTarget = aField; }
    void SetLayer(KeyboardLayout::TLayer aLayer);
    KeyboardLayout::TLayer Layer() const { return fLayer; }
    bool Shifted() const { return fShift; }
    // The key that types or does aCaption; none when the layer has no such key.
    TRestActionButton* Key(const QString& aCaption) const;

signals:
    // "Skrýt": the keyboard is not wanted until the next text field.
    void HideAsked();

private:
    void Rebuild();
    void Press(const QString& aCaption);
    void Send(int aKey, const QString& aText);

    QPointer<QWidget> fTarget;
    KeyboardLayout::TLayer fLayer = KeyboardLayout::TLayer::Letters;
    bool fShift = false;
    QGridLayout* fGrid;
    std::vector<TRestActionButton*> fKeys;
};
