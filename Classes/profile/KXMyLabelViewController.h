#pragma once
// The tags editor (pushed by the own profile's tags row): the server's system tags drop in one row
// at a time and are chosen by a tap (a random colour); custom tags float as coloured fields that can
// be dragged, and the "+自定义" field in the middle makes new ones (15 characters at most, no comma).
// The choice is sent with User/save_tag ("sys_tag": the chosen ids in the order chosen, "custom_tag":
// the texts, each joined by ",") only after the tags loaded and only when it changed: Finish saves and
// leaves, Back asks first ("Labels have changed"). Tags typed before the list came are kept: Finish
// then waits for the list (asking again after a failed load) before it saves. A saved choice is
// written into the shared profile.
#include "uikit/BaseViewController.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <memory>

class Button;
class JSLabel;
#include <QLineEdit>

class KXMyLabelViewController : public BaseViewController {
    Q_OBJECT
  public:
    static constexpr int kFirstTagButton = 100;
    static constexpr int kFirstCustomTag = 1000;
    static constexpr int kClearSide = 24;
    static const QStringList& colors();

    explicit KXMyLabelViewController(QObject* parent = nullptr);
    ~KXMyLabelViewController() override;

    qint64 userId() const { return m_userId; }
    QList<std::shared_ptr<JSLabel>> labelArray() const { return m_labelArray; }
    QStringList defineArray() const { return m_defineArray; }
    QList<Button*> buttonArray() const;
    bool isLoaded() const { return m_loaded; }
    // The current input field ("+自定义").
    QLineEdit* inputField() const { return m_input; }
    // The custom tag fields on screen, in the view's order.
    QList<QLineEdit*> tagFields() const;

    void changeBackcolor(Button* button);
    // The choice now: the chosen system tags' ids and the custom texts.
    QList<qint64> chosenIds() const;
    QStringList customTags() const;
    bool hasChanged() const;
    void saveLabelData();
    void finishClick();
    void turnBack();

  protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void getLabelData();
    void layOutLoaded();
    void createLabels();
    void setUpSeleLabels();
    void setUpTextField();
    QLineEdit* makeTagField(const QString& text);
    void wireTagField(QLineEdit* field);
    QRect freePlace(QWidget* tag, const QSize& size, int xBound, int yBound);
    // Every custom tag has its × at its right end, which takes the tag away.
    void addClearButton(QLineEdit* field);
    void placeClearButton(QLineEdit* field);
    void textFieldDidChange(QLineEdit* field);
    void textFieldDidEndEditing(QLineEdit* field);
    void pop();

    qint64 m_userId = 0;
    QList<std::shared_ptr<JSLabel>> m_labelArray;
    QStringList m_defineArray;
    QList<QPointer<Button>> m_buttonArray;
    int m_flag = -1;
    bool m_loaded = false;
    bool m_loading = false;
    // Finish came before the list: the save follows the list's arrival.
    bool m_finishPending = false;
    bool m_appeared = false;
    bool m_laidOut = false;
    QList<qint64> m_loadedIds;
    QStringList m_loadedCustom;
    QPointer<QLineEdit> m_input;
    // Where each tag was sent (system tags' buttons, custom tags), while it is on its way there.
    QList<QPair<QPointer<QWidget>, QRect>> m_places;
};
