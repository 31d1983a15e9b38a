#pragma once
// The platform's date picker: three wheels of a PickerView (year, month, day) over a DateWheel,
// which keeps the date inside [minimumDate, maximumDate] and the day inside its month. Setting the
// date in code does not emit dateChanged; the user turning a wheel does (the value-changed action).
// The picker owns its wheels; it is its PickerView's data source and delegate.
#include "ui/DateWheel.h"
#include "ui/PickerView.h"

#include <QDate>
#include <QWidget>

class DatePickerView : public QWidget, public PickerViewDataSource, public PickerViewDelegate {
    Q_OBJECT
  public:
    // The range starts as 1900-01-01 … today (Clock::now()).
    explicit DatePickerView(QWidget* parent = nullptr);

    QDate date() const { return m_wheel.date(); }
    void setDate(QDate date, bool animated = false);
    QDate minimumDate() const { return m_wheel.minimum(); }
    QDate maximumDate() const { return m_wheel.maximum(); }
    void setMinimumDate(QDate date);
    void setMaximumDate(QDate date);

    PickerView* pickerView() const { return m_picker; }

    int numberOfComponentsInPickerView(PickerView* picker) override;
    int numberOfRowsInComponent(PickerView* picker, int component) override;
    QString titleForRow(PickerView* picker, int row, int component) override;
    void didSelectRow(PickerView* picker, int row, int component) override;

  signals:
    void dateChanged(QDate date);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setRange(QDate minimum, QDate maximum);
    void showDate(int fromComponent = 0);

    DateWheel m_wheel;
    PickerView* m_picker = nullptr;
};
