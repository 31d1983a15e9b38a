#pragma once
// A sheet of 139 fixed colours laid out as a hexagon (rows of 6 to 13 to 6, centred); a tap on a
// colour reports it as six lower-case hex digits and leaves the sheet open.
#include "editor_panels/KXUISheet.h"

#include <QList>
#include <QStringList>
#include <memory>

class KXUIButton;

class KXUIColorPickerDelegate {
  public:
    virtual ~KXUIColorPickerDelegate() = default;
    virtual void onColorSelected(const QString& hex) = 0;
    virtual void onColorPickerClosed() = 0;
};

class KXUIColorPickerSheet : public KXUISheet {
    Q_OBJECT
  public:
    explicit KXUIColorPickerSheet(const QRect& frame, QWidget* parent = nullptr);

    // The palette, row by row from the top.
    static const QList<QStringList>& colors();

    void setDelegate(const std::weak_ptr<KXUIColorPickerDelegate>& delegate) { m_delegate = delegate; }
    void setupColorPicker();
    void setupEvents();
    void removeEvents();
    // Removes the colour buttons.
    void reset();
    // Removes the events, resets and leaves the superview; set up again before showing again.
    void hide();
    const QList<KXUIButton*>& buttons() const { return m_buttons; }

    void onColorTouched(KXUIButton* button);
    void onCloseTouched();

  private:
    std::weak_ptr<KXUIColorPickerDelegate> m_delegate;
    QList<KXUIButton*> m_buttons;
    QList<QMetaObject::Connection> m_connections;
};
