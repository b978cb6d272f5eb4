#pragma once

#include <QFrame>

class QBoxLayout;
class QLabel;

// One setting of the manager: a large white heading, a small grey description, and its
// controls at the right (or below, for a slider).
class TSettingPanel : public QFrame {
    Q_OBJECT
public:
    enum class Place { Right, Bottom };
    TSettingPanel(const QString& aHeading, const QString& aDescription, Place aPlace,
                  QWidget* aParent = nullptr);

    void AddControl(QWidget* aControl);
    void SetDescription(const QString& aText);
    QLabel* Description() const { return fDescription; }

private:
    QLabel* fDescription;
    QBoxLayout* fControls;
};
