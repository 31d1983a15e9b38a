#pragma once
// The new-series form's rows: the header (the completeness tip over the cover's space, with the add sign and
// the app's icon until a cover is chosen) and a text row with its caption (the name, the tags, the summary).
// Their geometry is KXNewComicFormLayout's.
#include "ui/TableViewCell.h"

#include <QStringList>

class ImageView;
class QLabel;

class KXNewComicTopView : public TableViewCell {
  public:
    static inline const QString kReuseIdentifier = QStringLiteral("KXNewComicTopView");
    KXNewComicTopView();
    QLabel* tip;
    QWidget* background;
    ImageView* add;
    ImageView* icon;
    ImageView* cover;

  protected:
    void layoutSubviews() override;
};

class KXNewComicTextCell : public TableViewCell {
  public:
    // A boxed row shows its caption over the text (the summary).
    KXNewComicTextCell(const QString& identifier, const QString& caption, bool boxed);
    QLabel* caption;
    QLabel* text;

  protected:
    void layoutSubviews() override;

  private:
    bool m_boxed;
};

namespace KXNewComicFormText {
// The tags row's text: each tag's category name, two spaces apart.
QString tagsText(const QStringList& tags);
} // namespace KXNewComicFormText
