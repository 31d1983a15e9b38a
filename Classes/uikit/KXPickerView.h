#pragma once
// A bottom sheet holding the platform picker: it covers the area it is given, the picker
// slides in from below, and a tap on the sheet outside the picker slides it out and removes the
// sheet (deleted then, unless kept with setAutoDelete(false) to be added again).
#include <QPointer>
#include <QRectF>
#include <QWidget>

class PickerView;

class KXPickerView : public QWidget {
    Q_OBJECT
  public:
    static constexpr double kBaseWidth = 320;
    static constexpr double kBasePickerHeight = 250;
    static constexpr int kSlideMs = 300;

    // initWithFrame: the picker starts one picker height below the sheet's bottom edge.
    explicit KXPickerView(const QRectF& frame, QWidget* parent = nullptr);

    PickerView* picker() const { return m_picker; }
    void setDelegate(QObject* delegate);
    void setDataSource(QObject* dataSource);
    void selectRow(int row, int component, bool animated);
    void reloadData();
    void showPicker();
    void hide();

    bool autoDelete() const { return m_autoDelete; }
    void setAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    double pickerHeight() const;

    PickerView* m_picker = nullptr;
    bool m_pressed = false;
    bool m_autoDelete = true;
};
