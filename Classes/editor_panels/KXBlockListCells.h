#pragma once
// Table rows that stand for the blocks of a comic: a strip row (the page's thumbnail, its caption and
// edit, copy and delete buttons), a text row, a link row (label and web address) and a row of coloured
// buttons described by dictionaries. Each row reports the user's actions with its block index to its
// delegate, a QObject implementing the row's interface (held weakly; without one nothing is reported).
#include "ui/TableViewCell.h"

#include <QLineEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVariantMap>

class Button;
class KXUIButton;
class ImageView;
class QLabel;
class KXBlockListCell;
class KXBlockListTextCell;
class KXBlockListLinkCell;

class KXBlockListCellDelegate {
  public:
    virtual ~KXBlockListCellDelegate() = default;
    virtual void onBlockEdit(quint64 index) = 0;
    virtual void onBlockInsert(quint64 index, KXBlockListCell* cell) = 0;
    virtual void onBlockRemove(quint64 index, KXBlockListCell* cell) = 0;
};

class KXBlockListTextCellDelegate {
  public:
    virtual ~KXBlockListTextCellDelegate() = default;
    virtual void onBlockTextRemove(quint64 index, KXBlockListTextCell* cell) = 0;
    virtual void onBlockTextUpdated(quint64 index, const QString& text) = 0;
};

class KXBlockListLinkCellDelegate {
  public:
    virtual ~KXBlockListLinkCellDelegate() = default;
    virtual void onBlockLinkRemove(quint64 index, KXBlockListLinkCell* cell) = 0;
    virtual void onBlockLinkUpdated(quint64 index, const QString& text, const QString& url) = 0;
};

class KXBlockButtonsCellDelegate {
  public:
    virtual ~KXBlockButtonsCellDelegate() = default;
    virtual void onButtonClicked(const QString& name) = 0;
};

// What every row shares: the size it was made with, its block, the holder of its content.
class KXBlockListBaseCell : public TableViewCell {
    Q_OBJECT
  public:
    KXBlockListBaseCell(const QString& reuseIdentifier, const QSize& size, quint64 blockIndex);
    double insetWidth() const { return m_insetWidth; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    QWidget* holder() const { return m_holder; }
    QSize cellSize() const { return m_cellSize; }
    quint64 blockIndex() const { return m_blockIndex; }
    // Rounded corners and a black border at alpha 0.5, insetWidth wide.
    void showBorder(QWidget* view, int radius) const;

  protected:
    template <class T> T* delegateAs() const { return dynamic_cast<T*>(m_delegate.data()); }
    void makeHolder(bool framed);
    quint64 m_blockIndex = 0;

  private:
    double m_insetWidth = 1;
    QPointer<QObject> m_delegate;
    QSize m_cellSize;
    QWidget* m_holder = nullptr;
};

class KXBlockListCell : public KXBlockListBaseCell {
    Q_OBJECT
  public:
    KXBlockListCell(const QString& imagePath, quint64 blockIndex, const QString& reuseIdentifier,
                    const QSize& size);
    void updateWithImagePath(const QString& imagePath, quint64 blockIndex);
    void updateIndexTitle(quint64 blockIndex);
    void prepareForReuse() override;
    QString imagePath() const { return m_imagePath; }
    ImageView* bgImage() const { return m_bgImage; }
    QLabel* indexLabel() const { return m_indexLabel; }
    KXUIButton* leftButton() const { return m_left; }
    KXUIButton* middleButton() const { return m_middle; }
    KXUIButton* rightButton() const { return m_right; }

  private:
    void loadThumbnail();
    QString m_imagePath;
    ImageView* m_bgImage = nullptr;
    QLabel* m_indexLabel = nullptr;
    KXUIButton* m_left = nullptr;
    KXUIButton* m_middle = nullptr;
    KXUIButton* m_right = nullptr;
};

// The text row's editor: a line break is never typed or pasted in; it ends the editing instead.
class KXBlockTextView : public QTextEdit {
    Q_OBJECT
  public:
    using QTextEdit::QTextEdit;

  signals:
    void returnPressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
};

class KXBlockListTextCell : public KXBlockListBaseCell {
    Q_OBJECT
  public:
    KXBlockListTextCell(const QString& text, quint64 blockIndex, const QString& reuseIdentifier,
                        const QSize& size);
    static QString placeholder();
    void update(const QString& text, quint64 blockIndex);
    void updateIndexTitle(quint64 blockIndex) { m_blockIndex = blockIndex; }
    void prepareForReuse() override;
    KXBlockTextView* textView() const { return m_textView; }
    KXUIButton* removeButton() const { return m_remove; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setTextQuietly(const QString& text);
    KXBlockTextView* m_textView = nullptr;
    KXUIButton* m_remove = nullptr;
    bool m_quiet = false;
};

class KXBlockListLinkCell : public KXBlockListBaseCell {
    Q_OBJECT
  public:
    KXBlockListLinkCell(const QString& text, const QString& url, quint64 blockIndex,
                        const QString& reuseIdentifier, const QSize& size);
    static QString labelPlaceholder();
    static QString urlPlaceholder();
    void update(const QString& text, const QString& url, quint64 blockIndex);
    void updateIndexTitle(quint64 blockIndex) { m_blockIndex = blockIndex; }
    void prepareForReuse() override;
    QLineEdit* linkLabel() const { return m_label; }
    QLineEdit* linkURL() const { return m_url; }
    KXUIButton* removeButton() const { return m_remove; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void returnIn(QLineEdit* field);
    QLineEdit* m_label = nullptr;
    QLineEdit* m_url = nullptr;
    KXUIButton* m_remove = nullptr;
};

class KXBlockListButtonsCell : public KXBlockListBaseCell {
    Q_OBJECT
  public:
    // Each description: "buttoncolor" (hex), "label", "name" (reported when tapped).
    KXBlockListButtonsCell(const QList<QVariantMap>& buttons, quint64 blockIndex,
                           const QString& reuseIdentifier, const QSize& size);
    void prepareForReuse() override;
    QList<QVariantMap> buttons() const { return m_buttons; }
    QList<KXUIButton*> buttonsArray() const { return m_buttonsArray; }

  private:
    void createButtons();
    QList<QVariantMap> m_buttons;
    QList<KXUIButton*> m_buttonsArray;
};
