#pragma once
// The birthday page ("ConstellationSegue" from the own profile): two rows (birthday, star sign) over a
// date wheel of 1900-01-01 … today that starts on the stored birthday. Both rows follow the wheel;
// Finish sends the day as year_id, month_id and date_id (User/user_edit) and writes "yyyy-MM-dd" into
// the shared profile once the server accepts it; Back asks first when the wheel's day is not saved.
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "uikit/BaseViewController.h"

#include <QPointer>
#include <QStringList>

class AlertController;
class DatePickerView;
class QLabel;

class KXConstellationCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("ConstellationCell");
    explicit KXConstellationCell(QWidget* parent = nullptr);
    QLabel* titleLabel() const { return m_title; }
    QLabel* descLabel() const { return m_desc; }

  protected:
    void layoutSubviews() override;

  private:
    QLabel* m_title = nullptr;
    QLabel* m_desc = nullptr;
};

class KXConstellationViewController : public BaseViewController,
                                      public TableViewDataSource,
                                      public TableViewDelegate {
    Q_OBJECT
  public:
    static constexpr double kPickerHeight = 200;
    static constexpr double kRowHeight = 50;

    explicit KXConstellationViewController(QObject* parent = nullptr);

    QStringList titleArray() const { return m_titleArray; }
    QStringList dataArray() const { return m_dataArray; }
    DatePickerView* pickerView() const { return m_pickerView; }
    TableView* tableView() const { return m_tableView; }

    QString getDatePickerString() const;
    void changePickerdate();
    void reloadData();
    void finishClick();
    void turnBack();
    void saveConstellation();

    int numberOfRowsInSection(TableView* tableView, int section) override;
    TableViewCell* cellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;
    double heightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

  protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

  private:
    void layoutPage();
    void pop();
    QString storedBirthday() const;

    QStringList m_titleArray;
    QStringList m_dataArray;
    DatePickerView* m_pickerView = nullptr;
    TableView* m_tableView = nullptr;
};
