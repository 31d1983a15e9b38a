#pragma once
// The management page's rows: a comic row whose content slides left under a drag to show Edit and Delete
// (telling its SwipeableCellDelegate of taps and of opening and closing), and the series row at the top with
// cover, name, counters, rename and contribute. Their geometry is KXMyGroupLayout's.
#include "series/KXMyGroupLayout.h"
#include "ui/TableViewCell.h"

#include <QPointer>

class Button;
class ImageView;
class QLabel;

class SwipeableCellDelegate {
  public:
    virtual ~SwipeableCellDelegate() = default;
    virtual void onButtonOne(Button* button) { (void)button; }
    virtual void onButtonTwo(Button* button) { (void)button; }
    virtual void cellDidOpen(class KXComicCell* cell) { (void)cell; }
    virtual void cellDidClose(class KXComicCell* cell) { (void)cell; }
};

// A comic row whose content slides left under a drag to show Edit and, right-most, Delete.
class KXComicCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXComicCell");
    static constexpr double kButtonWidth = KXMyGroupLayout::kRowButtonWidth;
    static constexpr double kBounce = 20;
    explicit KXComicCell(QWidget* parent = nullptr);

    void setIndex(int index);
    int index() const { return m_index; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    void setEditStatus(bool editing);
    void setChosen(bool chosen);
    void openCell();
    void closeCellWithAnimated(bool animated);
    double buttonTotalWidth() const;
    double rightConstant() const { return m_right; }
    bool isOpen() const { return m_right > 0; }

    // The drag, as the recognizer reports it: the finger's horizontal travel since the drag began.
    void panBegan();
    void panChanged(double deltaX);
    void panEnded();

    ImageView* titleImageView() const { return m_cover; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* pageLabel() const { return m_pages; }
    QLabel* indexLabel() const { return m_indexLabel; }
    Button* buttonOne() const { return m_delete; }
    Button* buttonTwo() const { return m_edit; }
    QWidget* myContentView() const { return m_slide; }
    void prepareForReuse() override;

  protected:
    void layoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setConstraintsToShowAllButtons(bool notify);
    void resetConstraintContstantsToZero(bool notify);
    void place();
    SwipeableCellDelegate* delegate() const;
    QPointer<QObject> m_delegate;
    QWidget* m_slide;
    ImageView* m_cover;
    QLabel* m_title;
    QLabel* m_time;
    QLabel* m_pages;
    QLabel* m_indexLabel;
    Button* m_delete;
    Button* m_edit;
    int m_index = 0;
    double m_right = 0;
    double m_startRight = 0;
    bool m_editing = false;
    bool m_chosen = false;
    bool m_dragging = false;
    double m_pressX = 0;
};

// The series row at the top of the management page.
class KXSerialTitleTableCell : public TableViewCell {
    Q_OBJECT
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXSerialTitleTableCell");
    explicit KXSerialTitleTableCell(QWidget* parent = nullptr);
    void setRecommandStatus(bool on);
    void setContributeStatus(bool on);
    ImageView* titleImageView() const { return m_cover; }
    Button* coverBtn() const { return m_coverButton; }
    QLabel* titleLabel() const { return m_title; }
    ImageView* comicStatus() const { return m_status; }
    Button* editButton() const { return m_edit; }
    QLabel* subscriptionLabel() const { return m_fans; }
    QLabel* viewsLabel() const { return m_views; }
    Button* contributeBtn() const { return m_contribute; }

  protected:
    void layoutSubviews() override;

  private:
    ImageView* m_cover;
    Button* m_coverButton;
    QLabel* m_title;
    ImageView* m_status;
    Button* m_edit;
    QLabel* m_fans;
    QLabel* m_views;
    Button* m_contribute;
};
